#pragma once

#include "DspBase.h"
#include "StereoPair.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstddef>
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
    // clearState spread over time: the write position goes back to the start at once, and the
    // memory is silenced piece by piece (clearSome), for a caller that knows it will not read
    // the line for a while and must not spend a whole buffer's clearing on one block. Any use of
    // the line before the last piece finishes the clearing first.
    void startClearing() noexcept;
    void clearSome(int slots) noexcept;
    bool isClearing() const noexcept { return slotsToClear_ > 0; }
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

    // Where one sample's read lands: the two neighbouring slots and the weight of the newer one.
    // Both lanes of a slot are the two channels (lane 0 alone in mono).
    struct Tap
    {
        const StereoPair* older;
        const StereoPair* newer;
        double fraction;

        StereoPair read() const noexcept { return splat(1.0 - fraction) * *older + splat(fraction) * *newer; }
        double readFirstLane() const noexcept
        {
            return (1.0 - fraction) * (*older)[0] + fraction * (*newer)[0];
        }
    };

    // One sample through the line, for kernels that interpolate themselves: stores x (both
    // lanes, or the first only), steps the ramps and returns where the read lands. A line that
    // was never prepared has no memory and reads silence. The per-sample calls are forced inline:
    // the rotary kernel runs two lines per sample, and the compiler's size heuristics would
    // otherwise keep them out of line.
    forcedinline Tap push(StereoPair x, float modulation) noexcept
    {
        return pushWith([x](StereoPair& slot) { slot = x; }, modulation);
    }

    forcedinline Tap pushFirstLane(double x, float modulation) noexcept
    {
        return pushWith([x](StereoPair& slot) { slot[0] = x; }, modulation);
    }

    // The reads of the next count samples worked out ahead, for kernels that keep their
    // per-sample loop to arithmetic on the audio: the n-th sample pushed from now on goes into
    // slot *write[n], and its read blends slots *older[n] and *newer[n], the newer one with
    // weight fraction[n]. Steps the ramps and the write position exactly as count pushes would;
    // the kernel then stores and reads the slots itself, storing each sample before its read.
    // A line without memory plans its writes into a sink slot and its reads from a silent one.
    template <size_t capacity>
    struct TapPlan
    {
        std::array<StereoPair*, capacity> write;
        std::array<const StereoPair*, capacity> older;
        std::array<const StereoPair*, capacity> newer;
        std::array<double, capacity> fraction;
    };

    template <size_t capacity>
    forcedinline void planTaps(const float* modulation, int count, TapPlan<capacity>& plan) noexcept
    {
        const int length = bufferLength_;
        if (length <= 0)
        {
            for (size_t k = 0; k < static_cast<size_t>(count); ++k)
            {
                stepRamps();
                plan.write[k] = &emptySlots_[0];
                plan.older[k] = plan.newer[k] = &emptySlots_[1];
                plan.fraction[k] = 0.0;
            }
            return;
        }

        // The ramps first, sample by sample (while they run); then the read points in plain
        // loops over the stretch, one per run of the write position up to the buffer's end,
        // which the compiler turns into vector operations.
        std::array<float, capacity> depthMs;
        std::array<float, capacity> delayMs;
        rampsInto(depthMs.data(), delayMs.data(), count);

        bool outside = false;
        int writeIndex = writeIndex_;
        for (int n = 0; n < count;)
        {
            const int run = std::min(count - n, length - writeIndex);
            outside |= planRun(modulation, depthMs.data(), delayMs.data(), n, n + run, writeIndex - n, plan);
            n += run;
            writeIndex = writeIndex + run < length ? writeIndex + run : 0;
        }

        // A read point beyond the buffer's reach (a broken setting, NaN) takes the careful wrap.
        if (outside)
        {
            StereoPair* const slots = pairStorage_.get();
            for (size_t k = 0; k < static_cast<size_t>(count); ++k)
            {
                int older = 0;
                int newer = 0;
                locate(static_cast<int>(plan.write[k] - slots), length,
                       readDistance(modulation[k], depthMs[k], delayMs[k], sampleRate_), older, newer,
                       plan.fraction[k]);
                plan.older[k] = slots + older;
                plan.newer[k] = slots + newer;
            }
        }
        keepPlannedReadsSilent(plan, count);
        writeIndex_ = writeIndex;
    }

    // True when this line's read points and ramps move exactly as other's: same length, write
    // position, delay, depth and ramps. Two such lines given the same modulation read at the
    // same slots, so one plan serves both (followPlan).
    bool runsInStepWith(const ModulatingDelayLine& other) const noexcept
    {
        return bufferLength_ == other.bufferLength_ && writeIndex_ == other.writeIndex_ &&
               sampleRate_ == other.sampleRate_ && delayMs_ == other.delayMs_ && depthMs_ == other.depthMs_ &&
               delayCounter_ == other.delayCounter_ && delayRampLength_ == other.delayRampLength_ &&
               delayStep_ == other.delayStep_ && delayTargetMs_ == other.delayTargetMs_ &&
               depthCounter_ == other.depthCounter_ && depthRampLength_ == other.depthRampLength_ &&
               depthStep_ == other.depthStep_ && depthTargetMs_ == other.depthTargetMs_;
    }

    // What planTaps would give with the modulation leader was planned with, for a line that ran
    // in step with leader before leader's plan (runsInStepWith): the leader's slots translated
    // into this line's buffer, and this line's ramps and write position moved along with it.
    template <size_t capacity>
    forcedinline void followPlan(const ModulatingDelayLine& leader, const TapPlan<capacity>& leaderPlan,
                                 int count, TapPlan<capacity>& plan) noexcept
    {
        StereoPair* const slots = bufferLength_ > 0 ? pairStorage_.get() : emptySlots_.data();
        const StereoPair* const leaderSlots =
            leader.bufferLength_ > 0 ? leader.pairStorage_.get() : leader.emptySlots_.data();
        for (size_t k = 0; k < static_cast<size_t>(count); ++k)
        {
            plan.write[k] = slots + (leaderPlan.write[k] - leaderSlots);
            plan.older[k] = slots + (leaderPlan.older[k] - leaderSlots);
            plan.newer[k] = slots + (leaderPlan.newer[k] - leaderSlots);
            plan.fraction[k] = leaderPlan.fraction[k];
        }
        keepPlannedReadsSilent(plan, count);
        writeIndex_ = leader.writeIndex_;
        delayMs_ = leader.delayMs_;
        depthMs_ = leader.depthMs_;
        delayCounter_ = leader.delayCounter_;
        depthCounter_ = leader.depthCounter_;
    }

    forcedinline void processMono(double& sample, double& output, float modulation) noexcept
    {
        const double value = pushFirstLane(sample, modulation).readFirstLane();
        sample = value;
        output = value;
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
        x = push(x, modulation).read();
    }

private:
    template <typename Store>
    forcedinline Tap pushWith(Store store, float modulation) noexcept
    {
        finishClearing();
        stepRamps();
        const int length = bufferLength_;
        if (length <= 0)
            return {&silentSlot, &silentSlot, 0.0};

        const int writeIndex = writeIndex_;
        StereoPair* pairs = pairStorage_.get();
        store(pairs[writeIndex]);

        int older = 0;
        int newer = 0;
        double fraction = 0.0;
        locate(writeIndex, length, readDistance(modulation, depthMs_, delayMs_, sampleRate_), older, newer,
               fraction);
        writeIndex_ = writeIndex + 1 < length ? writeIndex + 1 : 0;
        return {pairs + older, pairs + newer, fraction};
    }

    // The read point distance samples behind the sample written at writeIndex: the slot at or
    // before it, the one after, and the weight of the latter.
    static forcedinline void locate(int writeIndex, int length, float distance, int& older, int& newer,
                                    double& fraction) noexcept
    {
        const float r = static_cast<float>(writeIndex) - distance;
        const float position = wrapReadPosition(r, static_cast<float>(length));
        older = static_cast<int>(position); // position >= 0: truncation is the floor
        fraction = static_cast<double>(position - static_cast<float>(older));
        newer = older + 1 < length ? older + 1 : 0;
    }

    // The delay and depth of each of the next count samples, stepping the ramps.
    forcedinline void rampsInto(float* depthMs, float* delayMs, int count) noexcept
    {
        if (delayCounter_ >= delayRampLength_ && depthCounter_ >= depthRampLength_)
        {
            std::fill(depthMs, depthMs + count, depthMs_);
            std::fill(delayMs, delayMs + count, delayMs_);
            return;
        }
        for (int n = 0; n < count; ++n)
        {
            stepRamps();
            depthMs[n] = depthMs_;
            delayMs[n] = delayMs_;
        }
    }

    // The read points of samples begin to end of a stretch, written at slots first + n: the
    // wrap of a read point behind the buffer's start is the only one the loop makes. Returns
    // whether any read point fell outside the buffer, which the caller then works out again.
    template <size_t capacity>
    forcedinline bool planRun(const float* modulation, const float* depthMs, const float* delayMs, int begin,
                              int end, int first, TapPlan<capacity>& plan) const noexcept
    {
        const int length = bufferLength_;
        const float lengthF = static_cast<float>(length);
        const float sampleRate = sampleRate_;
        StereoPair* const slots = pairStorage_.get();
        int outside = 0;
        for (int n = begin; n < end; ++n)
        {
            const auto k = static_cast<size_t>(n);
            const int writeIndex = first + n;
            float r = static_cast<float>(writeIndex) -
                      readDistance(modulation[n], depthMs[n], delayMs[n], sampleRate);
            r = r < 0.0f ? r + lengthF : r;
            const bool inside = r >= 0.0f && r < lengthF;
            outside |= inside ? 0 : 1;
            r = inside ? r : 0.0f;
            const int older = static_cast<int>(r); // r >= 0: truncation is the floor
            plan.write[k] = slots + writeIndex;
            plan.older[k] = slots + older;
            plan.newer[k] = slots + (older + 1 < length ? older + 1 : 0);
            plan.fraction[k] = static_cast<double>(r - static_cast<float>(older));
        }
        return outside != 0;
    }

    static inline const StereoPair silentSlot{};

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
    forcedinline void finishClearing() noexcept
    {
        if (slotsToClear_ > 0)
            clearSome(slotsToClear_);
    }

    // While a clearing is under way, the slots from the write position up to the part already
    // silenced still hold old audio: the writes since startClearing, which began at slot 0, have
    // not reached them. A planned read that lands there finds its slot silenced first. Reads
    // behind the write position find what was written since, and once the writes reach the
    // silenced part nothing old is left.
    template <size_t capacity>
    void keepPlannedReadsSilent(const TapPlan<capacity>& plan, int count) noexcept
    {
        if (slotsToClear_ <= 0 || count <= 0)
            return;
        StereoPair* const slots = pairStorage_.get();
        const auto stale = [limit = slotsToClear_](std::ptrdiff_t read, std::ptrdiff_t written)
        { return read > written && read < limit; };
        bool anyStale = false;
        for (size_t k = 0; k < static_cast<size_t>(count); ++k)
        {
            const auto written = plan.write[k] - slots;
            anyStale |= stale(plan.older[k] - slots, written) | stale(plan.newer[k] - slots, written);
        }
        for (size_t k = 0; anyStale && k < static_cast<size_t>(count); ++k)
        {
            const auto written = plan.write[k] - slots;
            for (const auto read : {plan.older[k] - slots, plan.newer[k] - slots})
                if (stale(read, written))
                    slots[read] = StereoPair{};
        }

        const auto lastWritten = plan.write[static_cast<size_t>(count) - 1] - slots;
        if (lastWritten + 1 >= slotsToClear_ || lastWritten < plan.write[0] - slots)
            slotsToClear_ = 0;
    }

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
    // Slots still to be silenced by clearSome, from the end of the buffer down.
    int slotsToClear_ = 0;
    // A line without memory writes into the first and reads the second, which stays silent.
    std::array<StereoPair, 2> emptySlots_{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModulatingDelayLine)
};
