// Block processing of the rotary module: the on/off crossfade around the effect, the control
// signals of each stretch of samples and the per-sample signal chain.
#include "BandLanes.h"
#include "Cavindel.h"
#include "ChainControls.h"
#include "ChainRegisters.h"
#include "OnOffFade.h"

#include <algorithm>
#include <cmath>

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

    // Only a module that was never given a block size has no piece length yet; every other long
    // block is cut into pieces of the length it already has.
    if (numSamples > 0 && pieceLength_ == 0)
        setBlockSize(numSamples, true);

    if (syncOn_ && !(tempo_ == lastTempo_))
    {
        lastTempo_ = tempo_;
        computeLfoRate();
    }
}

void Cavindel::processInChunks(float* left, float* right, int numSamples)
{
    for (int start = 0; start < numSamples; start += pieceLength_)
    {
        const int count = std::min(pieceLength_, numSamples - start);
        processChunk(left + start, right != nullptr ? right + start : nullptr, count);
    }
}

void Cavindel::processChunk(float* left, float* right, int numSamples)
{
    if (bypassState_ == BypassState::Off)
    {
        // Nothing else to do: silence a stretch of the delay lines a fade-out left behind, a few
        // times the block's length per block, so that no block pays for a whole buffer.
        lowDelay_.clearSome(8 * numSamples);
        highDelay_.clearSome(8 * numSamples);
        return;
    }

    // While a fade runs, the kernel mixes the dry input in as it stores each sample.
    const bool fading = bypassState_ != BypassState::On;
    if (right != nullptr)
        kernelStereo(left, right, numSamples, fading);
    else
        kernelMono(left, numSamples, fading);

    // Once faded out, the next switch-on starts from silent delay lines and filters and from the
    // oscillators' start positions; the delay lines are silenced over the blocks that follow.
    if (bypassState_ == BypassState::Off)
    {
        clearStateExceptDelayLines();
        lowDelay_.startClearing();
        highDelay_.startClearing();
    }
}

// While no glide runs and both stand at the same position, one advance serves both.
bool Cavindel::oscillatorsInStep() const noexcept
{
    if (!cosLfo_.isGlideSettled() || !sineLfo_.isGlideSettled())
        return false;
    const auto cosine = cosLfo_.readStretch();
    const auto sine = sineLfo_.readStretch();
    return cosine.position == sine.position && cosine.increment == sine.increment;
}

forcedinline void Cavindel::tickInStep(OscBaseClass::TableReader& cosine, OscBaseClass::TableReader& sine,
                                       ModulationBlock& block, size_t i) noexcept
{
    const auto position = cosine.position;
    block.cosine[i] = static_cast<double>(cosine.at(position));
    block.sine[i] = static_cast<double>(sine.at(position));
    cosine.advance();
}

forcedinline void Cavindel::tickOscillators(ModulationBlock& block, int count) noexcept
{
    if (!cosLfo_.isGlideSettled() || !sineLfo_.isGlideSettled())
    {
        for (size_t i = 0; i < static_cast<size_t>(count); ++i)
        {
            block.cosine[i] = static_cast<double>(cosLfo_.tick());
            block.sine[i] = static_cast<double>(sineLfo_.tick());
        }
        return;
    }

    // Both readers in one loop, in registers. The two oscillators are set, reset and advanced
    // together, so they normally stand at the same position: then one advance and one
    // interpolation weight serve both tables.
    auto cosine = cosLfo_.readStretch();
    auto sine = sineLfo_.readStretch();
    if (oscillatorsInStep())
    {
        for (size_t i = 0; i < static_cast<size_t>(count); ++i)
            tickInStep(cosine, sine, block, i);
        sine.position = cosine.position;
    }
    else
    {
        for (size_t i = 0; i < static_cast<size_t>(count); ++i)
        {
            block.cosine[i] = static_cast<double>(cosine.next());
            block.sine[i] = static_cast<double>(sine.next());
        }
    }
    cosLfo_.resume(cosine);
    sineLfo_.resume(sine);
}

forcedinline void Cavindel::computeModulation(ModulationBlock& block, int count, bool withPan,
                                              bool oscillatorsTicked) noexcept
{
    // The oscillators first, then the per-sample arithmetic in plain loops over the stretch,
    // which the compiler turns into vector operations. The distance smoother and the level it
    // sets come later (smoothDistance, computeLevels): the bands' pass has room beside them.
    if (!oscillatorsTicked)
        tickOscillators(block, count);

    const bool shift = crossoverShiftOn_;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    {
        const double cosine = block.cosine[i];
        const float sweep = static_cast<float>(1.0 - cosine);
        block.sweep[i] = sweep;
        block.lowSweep[i] = shift ? 1.0f - sweep : sweep;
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
        // The position waits in gainLeft for the square roots below.
        block.gainLeft[i] = ((1.0 - f) * panTable[at] + f * panTable[at + 1]) * width + centre;
    }
    // The square roots in a loop of their own, which the compiler turns into vector operations.
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    {
        const double position = block.gainLeft[i];
        block.gainLeft[i] = std::sqrt(std::max(position, 0.0)) * norm;
        block.gainRight[i] = std::sqrt(std::max(1.0 - position, 0.0)) * norm;
    }
}

template <typename Channels>
forcedinline void Cavindel::computeControls(ChainControls<Channels>& controls, int count,
                                            bool oscillatorsTicked) noexcept
{
    using L = BandLanes<Channels>;
    auto& block = controls.modulation;
    computeModulation(block, count, L::alwaysPanned || stereoOnRequested_, oscillatorsTicked);

    for (size_t k = 0; k < controls.allpassCoefficient.size(); ++k)
        for (size_t i = 0; i < static_cast<size_t>(count); ++i)
            controls.allpassCoefficient[k][i] = static_cast<double>(block.coefficient[k][i]);

    // Without the crossover shift both bands' lines share their modulation, and normally all
    // their settings: then one plan, translated, serves the high band too.
    if (!crossoverShiftOn_ && highDelay_.runsInStepWith(lowDelay_))
    {
        lowDelay_.planTaps(block.lowSweep.data(), count, controls.lowTaps);
        highDelay_.followPlan(lowDelay_, controls.lowTaps, count, controls.highTaps);
    }
    else
    {
        lowDelay_.planTaps(block.lowSweep.data(), count, controls.lowTaps);
        highDelay_.planTaps(block.sweep.data(), count, controls.highTaps);
    }

    // Each band's channels are weighted by their pan gain, then by their level, and the bands
    // summed per channel. Without the shift the bands cross the stereo field in opposite
    // directions at one level; with it they share the pan gains, and the low band's level moves
    // against the high band's. A single channel is the left one.
    const bool shift = crossoverShiftOn_;
    L::spreadPerBand(controls.olderWeight.data(), controls.newerWeight.data(),
                     controls.lowTaps.fraction.data(), controls.highTaps.fraction.data(), count);
    L::spreadPan(controls.pan.data(), block.gainLeft.data(), block.gainRight.data(), count, shift);

    wetGain_.nextGains(controls.wetGain.data(), count);
    dryGain_.nextGains(controls.dryGain.data(), count);
    outputGain_.nextGains(controls.outputGain.data(), count);
}

// The level of the wet bands, 1 - distance * (1 - cosine), written in the order that fixes its
// rounding: full level with the horn facing the listener, 1 - distance facing away.
template <typename Channels>
forcedinline void Cavindel::computeLevels(ChainControls<Channels>& controls, int count) noexcept
{
    auto& block = controls.modulation;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    {
        const double cosine = block.cosine[i];
        const double distance = static_cast<double>(block.smoothedDistance[i]);
        block.amplitude[i] = distance * cosine - 1.0 + (1.0 - distance) + 1.0;
    }
    BandLanes<Channels>::spreadLevel(controls.level.data(), block.amplitude.data(), count, crossoverShiftOn_);
}

template <typename Channels>
forcedinline void Cavindel::runSignalChain(float* left, float* right, int numSamples, bool fading)
{
    using L = BandLanes<Channels>;
    using Bands = typename L::Bands;
    const Channels mixGain = L::broadcast(mixCompensation(mix_));
    ChainControls<Channels> controls;
    ChainRegisters<Channels> chain(inputDcBlocker_, lowpass_, highpass_, allpass_, outputDcBlocker_);
    OnOffFade fade{bypassState_, fadeDryGain_, fadeWetGain_, fadeStep_, fadeRampIndex_, fadeRamp_};

    bool oscillatorsTicked = false;
    for (int start = 0; start < numSamples; start += ModulationBlock::size)
    {
        const int count = std::min(ModulationBlock::size, numSamples - start);
        computeControls(controls, count, oscillatorsTicked);
        const auto& lowTaps = controls.lowTaps;
        const auto& highTaps = controls.highTaps;

        // Two passes over the stretch: the bands' recursive stages, then the weighting, the wet
        // signal's stages and the mix. Each keeps its filter memories in registers; in one loop
        // they would not all fit, and a memory that waits for its own store each sample slows
        // every sample down.
        const auto sweepBands = [&](int n)
        {
            const auto i = static_cast<size_t>(n);
            const Channels input = L::load(left, right, start + n);
            const Channels x = chain.blockDc(input, chain.inputMemory, chain.inputGain, chain.inputFeedback);
            Bands bands = chain.splitBands(x);

            L::toPair(*lowTaps.write[i], L::low(bands));
            L::toPair(*highTaps.write[i], L::high(bands));
            const Bands older = L::join(L::fromPair(*lowTaps.older[i]), L::fromPair(*highTaps.older[i]));
            const Bands newer = L::join(L::fromPair(*lowTaps.newer[i]), L::fromPair(*highTaps.newer[i]));
            bands = controls.olderWeight[i] * older + controls.newerWeight[i] * newer;

            std::array<Bands, 4> coefficients;
            for (size_t k = 0; k < 4; ++k)
                coefficients[k] = L::allLanes(controls.allpassCoefficient[k][i]);
            controls.swept[i] = chain.allpassChain(bands, coefficients);
        };

        // The distance smoother's steps each wait for the one before, and so do the on/off
        // fade's: they run beside the bands' pass. The smoother, once at its target, stays there
        // to the last bit.
        const float target = distance_ + distanceOffset;
        auto& smoothed = controls.modulation.smoothedDistance;
        if (smoothedDistance_ == target)
        {
            std::fill(smoothed.begin(), smoothed.begin() + count, target);
            for (int n = 0; n < count; ++n)
                sweepBands(n);
        }
        else
        {
            const float coefficient = distanceCoefficient_;
            float distance = smoothedDistance_;
            for (int n = 0; n < count; ++n)
            {
                sweepBands(n);
                distance = (distance - target) * coefficient + target;
                smoothed[static_cast<size_t>(n)] = distance;
            }
            smoothedDistance_ = distance;
        }
        computeLevels(controls, count);
        if (fading)
            fade.fill(controls.fadeDryGain.data(), controls.fadeWetGain.data(), count);

        const auto mixSample = [&](int n)
        {
            const auto i = static_cast<size_t>(n);
            const Bands weighted = controls.swept[i] * controls.pan[i] * controls.level[i];
            Channels wet = L::low(weighted) + L::high(weighted);
            wet = chain.blockDc(wet, chain.outputMemory, chain.outputGain, chain.outputFeedback);
            wet = wet * L::broadcast(controls.wetGain[i]);
            const Channels dry = L::load(left, right, start + n) * L::broadcast(controls.dryGain[i]);

            Channels mixed = (wet + dry) * mixGain;
            mixed = mixed * L::broadcast(controls.outputGain[i]);
            if (fading)
                L::storeCrossfaded(mixed, left, right, start + n, controls.fadeDryGain[i],
                                   controls.fadeWetGain[i]);
            else
                L::store(mixed, left, right, start + n);
        };

        // The oscillators' advances wait each on the one before; the mixing pass has room beside
        // them, so it also ticks the oscillators for the next stretch of this block (their
        // outputs are no longer needed for this one).
        const int nextCount = std::min(ModulationBlock::size, numSamples - start - count);
        oscillatorsTicked = nextCount > 0 && oscillatorsInStep();
        if (oscillatorsTicked)
        {
            auto cosine = cosLfo_.readStretch();
            auto sine = sineLfo_.readStretch();
            for (int n = 0; n < nextCount; ++n)
            {
                mixSample(n);
                tickInStep(cosine, sine, controls.modulation, static_cast<size_t>(n));
            }
            sine.position = cosine.position;
            cosLfo_.resume(cosine);
            sineLfo_.resume(sine);
        }
        for (int n = oscillatorsTicked ? nextCount : 0; n < count; ++n)
            mixSample(n);
    }

    chain.giveBack(inputDcBlocker_, lowpass_, highpass_, allpass_, outputDcBlocker_);
    if (fading)
    {
        bypassState_ = fade.state;
        fadeDryGain_ = fade.dryGain;
        fadeWetGain_ = fade.wetGain;
        fadeRampIndex_ = fade.rampIndex;
    }
}

void Cavindel::processKernelMono(float* samples, int numSamples)
{
    kernelMono(samples, numSamples, false);
}

void Cavindel::processKernelStereo(float* left, float* right, int numSamples)
{
    kernelStereo(left, right, numSamples, false);
}

void Cavindel::kernelMono(float* samples, int numSamples, bool fading)
{
#if CAVINDEL_VECTOR_KERNELS
    if (kernelBuild_ == KernelBuild::avx2)
        return kernelMonoAvx2(samples, numSamples, fading);
    if (kernelBuild_ == KernelBuild::avx)
        return kernelMonoAvx(samples, numSamples, fading);
#endif
    runSignalChain<double>(samples, nullptr, numSamples, fading);
}

void Cavindel::kernelStereo(float* left, float* right, int numSamples, bool fading)
{
#if CAVINDEL_VECTOR_KERNELS
    if (kernelBuild_ == KernelBuild::avx2)
        return kernelStereoAvx2(left, right, numSamples, fading);
    if (kernelBuild_ == KernelBuild::avx)
        return kernelStereoAvx(left, right, numSamples, fading);
#endif
    runSignalChain<StereoPair>(left, right, numSamples, fading);
}

#if CAVINDEL_VECTOR_KERNELS
CAVINDEL_TARGET_AVX void Cavindel::kernelMonoAvx(float* samples, int numSamples, bool fading)
{
    runSignalChain<double>(samples, nullptr, numSamples, fading);
}

CAVINDEL_TARGET_AVX void Cavindel::kernelStereoAvx(float* left, float* right, int numSamples, bool fading)
{
    runSignalChain<StereoPair>(left, right, numSamples, fading);
}

CAVINDEL_TARGET_AVX2 void Cavindel::kernelMonoAvx2(float* samples, int numSamples, bool fading)
{
    runSignalChain<double>(samples, nullptr, numSamples, fading);
}

CAVINDEL_TARGET_AVX2 void Cavindel::kernelStereoAvx2(float* left, float* right, int numSamples, bool fading)
{
    runSignalChain<StereoPair>(left, right, numSamples, fading);
}
#endif

void Cavindel::setKernelBuild(KernelBuild build) noexcept
{
    kernelBuild_ = std::min(build, bestKernelBuild());
}
