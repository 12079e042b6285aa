#pragma once

#include "DspBase.h"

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

        double* buffer = leftBuffer_.get();
        buffer[writeIndex] = sample;
        const float r = writePosition - readDistance(modulation, depthMs, delayMs, sampleRate);
        const double value = readInterpolated(buffer, length, wrapReadPosition(r, lengthF));
        sample = value;
        output = value;

        writeIndex_ = writeIndex + 1 < length ? writeIndex + 1 : 0;
    }

    forcedinline void processStereo(double& left, double& right, double& leftOutput, double& rightOutput,
                                    float leftModulation, float rightModulation) noexcept
    {
        stepRamps();
        const int length = bufferLength_;
        if (length <= 0)
        {
            left = right = leftOutput = rightOutput = 0.0;
            return;
        }
        // Everything the two channels share is read once into locals: the sample references
        // could alias anything of type double, so the compiler would otherwise reload members.
        const int writeIndex = writeIndex_;
        const float lengthF = static_cast<float>(length);
        const float sampleRate = sampleRate_;
        const float delayMs = delayMs_;
        const float depthMs = depthMs_;
        const float writePosition = static_cast<float>(writeIndex);
        double* leftBuffer = leftBuffer_.get();
        double* rightBuffer = rightBuffer_.get();
        const double leftIn = left;
        const double rightIn = right;

        leftBuffer[writeIndex] = leftIn;
        rightBuffer[writeIndex] = rightIn;
        const float rLeft = writePosition - readDistance(leftModulation, depthMs, delayMs, sampleRate);
        const float rRight = writePosition - readDistance(rightModulation, depthMs, delayMs, sampleRate);
        const double leftValue = readInterpolated(leftBuffer, length, wrapReadPosition(rLeft, lengthF));
        const double rightValue = readInterpolated(rightBuffer, length, wrapReadPosition(rRight, lengthF));

        writeIndex_ = writeIndex + 1 < length ? writeIndex + 1 : 0;
        left = leftValue;
        leftOutput = leftValue;
        right = rightValue;
        rightOutput = rightValue;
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

    static double readInterpolated(const double* buffer, int length, float r) noexcept
    {
        const int i = static_cast<int>(r); // r >= 0: truncation is the floor
        const double frac = static_cast<double>(r - static_cast<float>(i));
        const int j = i + 1 < length ? i + 1 : 0;
        return (1.0 - frac) * buffer[i] + frac * buffer[j];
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
    std::unique_ptr<double[]> leftBuffer_;
    std::unique_ptr<double[]> rightBuffer_;
    int bufferLength_ = 0;
    int writeIndex_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModulatingDelayLine)
};
