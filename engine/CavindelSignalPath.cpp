// Block processing of the rotary module: the on/off crossfade around the effect, the control
// signals of each stretch of samples and the per-sample signal chain.
#include "Cavindel.h"
#include "KernelLanes.h"

#include <algorithm>
#include <cmath>

// The kernels are also compiled for AVX, picked at load time on processors that have it: the
// three-operand instructions save most of the register copies of the pair arithmetic. Fused
// multiply-adds stay off (the engine is built with -ffp-contract=off), so both versions give the
// same bits. (Clang wants the attribute on the declaration; it gets the default build only.)
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define CAVINDEL_VECTOR_CLONES __attribute__((target_clones("avx", "default")))
#else
#define CAVINDEL_VECTOR_CLONES
#endif

namespace
{
// One pan sweep from one side (0) through the centre (0.5) to the other (1); the last entry
// repeats 1.0 so that position 12 can interpolate with weight 0 without a bounds test.
constexpr std::array<double, 14> panTable{0.0,   0.1, 0.3,  0.35, 0.4, 0.475, 0.5,
                                          0.525, 0.6, 0.65, 0.7,  0.9, 1.0,   1.0};

// Mix 0.5 halves both signals; this factor restores the sum to full level.
double mixCompensation(float mix)
{
    const double m = static_cast<double>(mix);
    return mix <= 0.5f ? 1.0 + 2.0 * m : 3.0 - 2.0 * m;
}
} // namespace

void Cavindel::processMono(float* samples, int numSamples)
{
    prepareBlock(numSamples);
    processInChunks(samples, nullptr, numSamples);
}

void Cavindel::processStereo(float* left, float* right, int numSamples)
{
    prepareBlock(numSamples);
    processInChunks(left, right, numSamples);
}

void Cavindel::process(float* channel0, float* channel1, int numSamples)
{
    applyPendingChanges();

    if (getNumInputs() == 1)
    {
        if (stereoOnRequested_)
        {
            if (numSamples > 0)
                std::copy(channel0, channel0 + numSamples, channel1);
            processStereo(channel0, channel1, numSamples);
        }
        else
        {
            processMono(channel0, numSamples);
            if (numSamples > 0)
                std::copy(channel0, channel0 + numSamples, channel1);
        }
    }
    else if (getNumInputs() == 2)
    {
        processStereo(channel0, channel1, numSamples);
    }
}

void Cavindel::prepareBlock(int numSamples)
{
    applyPendingChanges();

    // Only a module that was never given a block size has no dry buffers at all; every other
    // long block is cut into chunks of the capacity it already has.
    if (numSamples > 0 && dryBufferCapacity_ == 0)
        setBlockSize(numSamples, true);

    if (syncOn_ && !(tempo_ == lastTempo_))
    {
        lastTempo_ = tempo_;
        computeLfoRate();
    }
}

void Cavindel::processInChunks(float* left, float* right, int numSamples)
{
    for (int start = 0; start < numSamples; start += dryBufferCapacity_)
    {
        const int count = std::min(dryBufferCapacity_, numSamples - start);
        processChunk(left + start, right != nullptr ? right + start : nullptr, count);
    }
}

void Cavindel::processChunk(float* left, float* right, int numSamples)
{
    switch (bypassState_)
    {
        case BypassState::On:
            runKernel(left, right, numSamples);
            break;

        case BypassState::FadingIn:
        case BypassState::FadingOut:
            std::copy(left, left + numSamples, dryBufferLeft_.get());
            if (right != nullptr)
                std::copy(right, right + numSamples, dryBufferRight_.get());
            runKernel(left, right, numSamples);
            crossfade(left, right, numSamples);

            // Once faded out, the next switch-on starts from silent delay lines and filters and
            // from the oscillators' start positions.
            if (bypassState_ == BypassState::Off)
                clearState();
            break;

        case BypassState::Off:
            break;
    }
}

void Cavindel::runKernel(float* left, float* right, int numSamples)
{
    if (right != nullptr)
        processKernelStereo(left, right, numSamples);
    else
        processKernelMono(left, numSamples);
}

void Cavindel::crossfade(float* left, float* right, int numSamples)
{
    const float* dryLeft = dryBufferLeft_.get();
    const float* dryRight = dryBufferRight_.get();

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = dryLeft[i] * fadeDryGain_ + left[i] * fadeWetGain_;
        if (right != nullptr)
            right[i] = dryRight[i] * fadeDryGain_ + right[i] * fadeWetGain_;

        if (bypassState_ == BypassState::FadingIn)
        {
            if (fadeWetGain_ < 1.0f)
            {
                fadeDryGain_ = fadeDryGain_ - fadeStep_;
                fadeWetGain_ = fadeStep_ + fadeWetGain_;
            }
            else
            {
                fadeDryGain_ = 0.0f;
                fadeWetGain_ = 1.0f;
                bypassState_ = BypassState::On;
            }
        }
        else if (bypassState_ == BypassState::FadingOut)
        {
            if (fadeDryGain_ < 1.0f)
            {
                fadeDryGain_ = fadeDryGain_ + fadeStep_;
                fadeWetGain_ = fadeWetGain_ - fadeStep_;
            }
            else
            {
                fadeWetGain_ = 0.0f;
                fadeDryGain_ = 1.0f;
                bypassState_ = BypassState::Off;
            }
        }
    }
}

//==============================================================================
CAVINDEL_VECTOR_CLONES void Cavindel::computeModulation(ModulationBlock& block, int count,
                                                        bool withPan) noexcept
{
    // The recurrences first (oscillators, distance smoother), then the per-sample arithmetic in
    // plain loops over the stretch, which the compiler turns into vector operations.
    const float target = distance_ + distanceOffset;
    const float coefficient = distanceCoefficient_;
    float smoothed = smoothedDistance_;
    for (int n = 0; n < count; ++n)
    {
        const auto i = static_cast<size_t>(n);
        block.cosine[i] = static_cast<double>(cosLfo_.tick());
        block.sine[i] = static_cast<double>(sineLfo_.tick());
        smoothed = (smoothed - target) * coefficient + target;
        block.smoothedDistance[i] = smoothed;
    }
    smoothedDistance_ = smoothed;

    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    {
        const double cosine = block.cosine[i];
        block.sweep[i] = static_cast<float>(1.0 - cosine);

        // 1 - distance * (1 - cosine), written in the order that fixes its rounding: full level
        // with the horn facing the listener, 1 - distance facing away.
        const double distance = static_cast<double>(block.smoothedDistance[i]);
        block.amplitude[i] = distance * cosine - 1.0 + (1.0 - distance) + 1.0;
    }

    for (size_t k = 0; k < sweepMinimum_.size(); ++k)
    {
        const float range = sweepRange_[k];
        const float minimum = sweepMinimum_[k];
        auto& coefficients = block.coefficient[k];
        for (size_t i = 0; i < static_cast<size_t>(count); ++i)
            coefficients[i] = block.sweep[i] * range + minimum;
    }

    if (!withPan)
    {
        std::fill(block.gainLeft.begin(), block.gainLeft.begin() + count, 1.0);
        std::fill(block.gainRight.begin(), block.gainRight.begin() + count, 1.0);
        return;
    }

    const double norm = 1.0 / std::sqrt(0.5);
    const double width = static_cast<double>(width_);
    const double centre = (1.0 - width) * 0.5;
    const bool reverse = reverseOn_;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    {
        const double sine = block.sine[i];
        const double p = (reverse ? 1.0 - sine : sine) * 12.0;
        // The oscillator stays within 0..1; the clamp only keeps a rounding excess inside the table.
        const int index = std::clamp(static_cast<int>(std::floor(p)), 0, 12);
        const double f = p - static_cast<double>(index);
        const auto at = static_cast<size_t>(index);
        const double position = ((1.0 - f) * panTable[at] + f * panTable[at + 1]) * width + centre;
        block.gainLeft[i] = std::sqrt(std::max(position, 0.0)) * norm;
        block.gainRight[i] = std::sqrt(std::max(1.0 - position, 0.0)) * norm;
    }
}

template <typename Sample>
forcedinline void Cavindel::runSignalChain(float* left, float* right, int numSamples)
{
    using L = KernelLanes<Sample>;
    const double mixGain = mixCompensation(mix_);
    const bool shift = crossoverShiftOn_;
    ModulationBlock block;

    for (int start = 0; start < numSamples; start += ModulationBlock::size)
    {
        const int count = std::min(ModulationBlock::size, numSamples - start);
        computeModulation(block, count, L::alwaysPanned || stereoOnRequested_);

        for (int n = 0; n < count; ++n)
        {
            const auto i = static_cast<size_t>(n);
            const float sweep = block.sweep[i];
            const double amplitude = block.amplitude[i];
            const double gainLeft = block.gainLeft[i];
            const double gainRight = block.gainRight[i];

            Sample x = L::load(left, right, start + n);
            Sample dry = x;
            L::highpass(inputDcBlocker_, x);

            Sample low = x;
            Sample high = x;
            L::filter(lowpass_, low);
            L::filter(highpass_, high);

            L::delay(lowDelay_, low, shift ? 1.0f - sweep : sweep);
            L::delay(highDelay_, high, sweep);

            std::array<typename L::Coefficient, 4> coefficients;
            for (size_t k = 0; k < 4; ++k)
                coefficients[k] = L::coefficient(block.coefficient[k][i]);
            for (size_t k = 0; k < 4; ++k)
                L::allpass(allpass_[k], low, coefficients[k]);
            for (size_t k = 0; k < 4; ++k)
                L::allpass(allpass_[4 + k], high, coefficients[k]);

            // Without the shift the two bands cross the stereo field in opposite directions: the
            // left channel is high * gainRight + low * gainLeft, the right one low * gainRight +
            // high * gainLeft, each times the amplitude. With it they share one pan gain per
            // channel, and the low band's amplitude moves against the high band's. A single
            // channel is the left one.
            Sample wet{};
            if (shift)
            {
                const Sample gain = L::pair(gainRight, gainLeft);
                wet = low * gain * L::broadcast(1.0 - amplitude) + high * gain * L::broadcast(amplitude);
            }
            else
            {
                wet = L::crossed(high, low) * L::broadcast(gainRight) * L::broadcast(amplitude) +
                      L::crossed(low, high) * L::broadcast(gainLeft) * L::broadcast(amplitude);
            }

            L::highpass(outputDcBlocker_, wet);
            L::gain(wetGain_, wet);
            L::gain(dryGain_, dry);

            Sample mixed = (wet + dry) * L::broadcast(mixGain);
            L::gain(outputGain_, mixed);
            L::store(mixed, left, right, start + n);
        }
    }
}

CAVINDEL_VECTOR_CLONES void Cavindel::processKernelMono(float* samples, int numSamples)
{
    runSignalChain<double>(samples, nullptr, numSamples);
}

CAVINDEL_VECTOR_CLONES void Cavindel::processKernelStereo(float* left, float* right, int numSamples)
{
    runSignalChain<StereoPair>(left, right, numSamples);
}
