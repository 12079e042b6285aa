#pragma once

#include "DspBase.h"
#include "StereoPair.h"

#include <juce_core/juce_core.h>

#include <memory>

// One or two channels of double samples delayed by (modulation x depth + delay) milliseconds,
// read with linear interpolation. Delay and depth follow their targets along linear ramps, so a
// change never makes the read point jump. Both channels share the write position.
class ModulatingDelayLine : public DspBase
{
public:
    ModulatingDelayLine();
    ~ModulatingDelayLine() override;

    void setSampleRate(float sampleRate) override;
    void clearState() override;
    void initialise() override;
    void update() override;

    void setMaxDelay(float ms);
    // Shrinks (or grows) the depth limit and with it the buffers: a user that modulates by a
    // millisecond does not need to hold two seconds of audio per channel.
    void setMaxDepth(float ms);
    void setDelay(float ms);
    void setDepth(float ms);
    float getDelay() const { return delayTargetMs_; }
    float getDepth() const { return depthTargetMs_; }
    void startDelayRamp();
    void startDepthRamp();
    void snap();
    void alignToBeat(int samplePosition, int bpm);

    // The per-sample calls are forced inline: the rotary kernel runs two lines per sample, and the
    // compiler's size heuristics would otherwise keep them out of line.
    forcedinline void processMono(double& sample, double& output, float modulation) noexcept
    {
        stepRamps();
        const int length = bufferLength_;
        if (length <= 0)
        {
            // Never prepared: a line without memory has nothing to give back yet.
            sample = output = 0.0;
            return;
        }
        const int writeIndex = writeIndex_;
        const float lengthF = static_cast<float>(length);
        const float sampleRate = sampleRate_;
        const float delayMs = delayMs_;
        const float depthMs = depthMs_;
        const float writePosition = static_cast<float>(writeIndex);

        double* buffer = bufferData();
        buffer[2 * writeIndex] = sample;
        const float r = writePosition - readDistance(modulation, depthMs, delayMs, sampleRate);
        const double value = readInterpolated(buffer, length, wrapReadPosition(r, lengthF), 0);
        sample = value;
        output = value;

        writeIndex_ = writeIndex + 1 < length ? writeIndex + 1 : 0;
    }

    forcedinline void processStereo(double& left, double& right, double& leftOutput, double& rightOutput,
                                    float leftModulation, float rightModulation) noexcept
    {
        if (leftModulation == rightModulation)
        {
            StereoPair x = makeStereoPair(left, right);
            processStereoPair(x, leftModulation);
            left = leftOutput = x[0];
            right = rightOutput = x[1];
            return;
        }

        stepRamps();
        const int length = bufferLength_;
        if (length <= 0)
        {
            left = right = leftOutput = rightOutput = 0.0;
            return;
        }
        const int writeIndex = writeIndex_;
        const float lengthF = static_cast<float>(length);
        const float writePosition = static_cast<float>(writeIndex);
        double* buffer = bufferData();

        buffer[2 * writeIndex] = left;
        buffer[2 * writeIndex + 1] = right;
        const float rLeft = writePosition - readDistance(leftModulation, depthMs_, delayMs_, sampleRate_);
        const float rRight = writePosition - readDistance(rightModulation, depthMs_, delayMs_, sampleRate_);
        const double leftValue = readInterpolated(buffer, length, wrapReadPosition(rLeft, lengthF), 0);
        const double rightValue = readInterpolated(buffer, length, wrapReadPosition(rRight, lengthF), 1);

        writeIndex_ = writeIndex + 1 < length ? writeIndex + 1 : 0;
        left = leftOutput = leftValue;
        right = rightOutput = rightValue;
    }

    // Both channels with the same modulation, as the rotary module drives it: one read position
    // for both, and each buffer slot holds the two channels side by side, so a read is a single
    // load of the pair.
    forcedinline void processStereoPair(StereoPair& x, float modulation) noexcept
    {
        stepRamps();
        const int length = bufferLength_;
        if (length <= 0)
        {
            x = StereoPair{};
            return;
        }
        const int writeIndex = writeIndex_;
        StereoPair* pairs = pairStorage_.get();
        pairs[writeIndex] = x;

        const float r =
            static_cast<float>(writeIndex) - readDistance(modulation, depthMs_, delayMs_, sampleRate_);
        const float position = wrapReadPosition(r, static_cast<float>(length));
        const int i = static_cast<int>(position); // position >= 0: truncation is the floor
        const double frac = static_cast<double>(position - static_cast<float>(i));
        const int j = i + 1 < length ? i + 1 : 0;
        x = splat(1.0 - frac) * pairs[i] + splat(frac) * pairs[j];

        writeIndex_ = writeIndex + 1 < length ? writeIndex + 1 : 0;
    }

private:
    void stepRamps() noexcept
    {
        if (delayCounter_ < delayRampLength_)
        {
            ++delayCounter_;
            delayMs_ += delayStep_;
            if (delayCounter_ >= delayRampLength_)
                delayMs_ = delayTargetMs_;
        }
        if (depthCounter_ < depthRampLength_)
        {
            ++depthCounter_;
            depthMs_ += depthStep_;
            if (depthCounter_ >= depthRampLength_)
                depthMs_ = depthTargetMs_;
        }
    }

    // Samples between the write and the read point. Evaluated strictly in this order: folding
    // 0.001 and the rate into one factor first would round differently (10 ms at 44.1 kHz would
    // read 440.99998 samples back instead of 441.00003).
    static float readDistance(float modulation, float depthMs, float delayMs, float sampleRate) noexcept
    {
        return (((modulation * depthMs) + delayMs) * 0.001f) * sampleRate;
    }

    // The read position modulo the buffer length, in [0, length). Within one buffer length on
    // either side the subtraction is exact, so it gives the same bits as the floating remainder.
    static float wrapReadPosition(float r, float lengthF) noexcept
    {
        if (r < 0.0f)
            r += lengthF;
        if (r >= 0.0f && r < lengthF)
            return r;
        if (r >= lengthF && r < 2.0f * lengthF)
            return r - lengthF;
        return wrapReadPositionSlow(r, lengthF);
    }

    static float wrapReadPositionSlow(float r, float lengthF) noexcept;

    // One channel (lane) of the interleaved buffer.
    static double readInterpolated(const double* buffer, int length, float r, int lane) noexcept
    {
        const int i = static_cast<int>(r); // r >= 0: truncation is the floor
        const double frac = static_cast<double>(r - static_cast<float>(i));
        const int j = i + 1 < length ? i + 1 : 0;
        return (1.0 - frac) * buffer[2 * i + lane] + frac * buffer[2 * j + lane];
    }

    void allocateBuffers();
    void clearBuffers() noexcept;

    float maxDelayMs_ = 2000.0f;
    float bufferLengthMs_ = 2110.0f;
    float maxDepthMs_ = 100.0f;
    float delayTargetMs_ = 0.0f;
    float delayMs_ = 0.0f;
    float delayStep_ = 0.0f;
    int delayCounter_ = 32768;
    int delayRampLength_ = 32768;
    float depthTargetMs_ = 0.0f;
    float depthMs_ = 0.0f;
    float depthStep_ = 0.0f;
    int depthCounter_ = 2048;
    int depthRampLength_ = 2048;
    // The two channels' circular buffers, interleaved: slot k holds the first channel (the only
    // one in mono) at 2k and the second at 2k + 1. Aligned so that a slot is one vector load.
    std::unique_ptr<StereoPair[]> pairStorage_;
    double* bufferData() const noexcept { return reinterpret_cast<double*>(pairStorage_.get()); }
    int bufferLength_ = 0;
    int writeIndex_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModulatingDelayLine)
};
