#include "Cavindel.h"

#include "ParameterMappings.h"
#include "SyncDivisionTable.h"

#include <algorithm>
#include <cmath>

const char* const Cavindel::stereoModeMessage = "ModuleViewController arrangeModelInputsOutputs";

namespace
{
constexpr std::array<float, Cavindel::numParameters> defaultValues{
    1.0f, 0.0f, 0.5f, 0.16666667f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f};

constexpr std::array<const char*, Cavindel::numParameters> parameterNames{
    "OnBypass",         "ReverseOn",     "Rate", "RateSync", "Depth", "Distance", "Intensity",
    "CrossoverShiftOn", "CrossoverFreq", "Mix",  "DryLevel", "Width", "StereoOn", "SyncOn"};

constexpr float minimumRateHz = 0.01f;
constexpr float dcBlockerCutoffHz = 10.0f;

// All-pass corners come from the RC network of the modelled phase shifter.
constexpr double fixedResistor = 24000.0;
constexpr std::array<double, 3> capacitors{1.5e-8, 2.2e-7, 4.7e-9};
constexpr std::array<int, 4> capacitorForPosition{0, 1, 2, 2};

// A first-order all-pass is stable only for |c| < 1. A corner frequency at or above Nyquist
// (half angle >= pi/2) would fold back through the bilinear map and give coefficients beyond 1
// (at sample rates of about 17 to 34 kHz with high Depth), so such a corner is held just below
// Nyquist instead. Ordinary rates never come near the limit.
constexpr double coefficientLimit = 0.99999;
constexpr double halfPi = 1.5707963267948966;

double allpassCoefficient(double samplePeriod, double resistor, double capacitor)
{
    const double halfAngle = samplePeriod / (2.0 * resistor * capacitor);
    if (!(halfAngle < halfPi))
        return -coefficientLimit;

    const double t = std::tan(halfAngle);
    const double k = (1.0 - t) / (1.0 + t);
    if (!(k > -coefficientLimit))
        return -coefficientLimit;
    return std::min(k, coefficientLimit);
}

bool isValidIndex(int index)
{
    return index >= 0 && index < Cavindel::numParameters;
}

// 4.5 ms; at least one sample so that very low rates still fade instead of dividing by zero.
float fadeStepForSampleRate(float sampleRate)
{
    const int fadeLength = std::max(1, static_cast<int>(sampleRate * 0.0045f));
    return 1.0f / static_cast<float>(fadeLength);
}

bool isSwitchOn(float value)
{
    return value > 0.5f;
}
} // namespace

Cavindel::Cavindel()
{
    parameterStorage_ = std::make_unique<float[]>(static_cast<size_t>(numParameters));
    parameters_ = parameterStorage_.get();
    name_ = "Cavindel";
    numParameters_ = numParameters;
    bypassState_ = BypassState::Off;
    onApplied_ = false;
    stereoOn_ = false;
    stereoOnAnnounced_ = true;

    // The module only ever delays by 0 ms with at most 1 ms of modulation (Intensity), so the
    // delay lines hold 11 ms instead of seconds that would never be read.
    for (auto* line : {&lowDelay_, &highDelay_})
    {
        line->setMaxDelay(0.0f);
        line->setMaxDepth(1.0f);
    }

    for (int index = 0; index < numParameters; ++index)
    {
        const float value = defaultValues[static_cast<size_t>(index)];
        pendingValues_[static_cast<size_t>(index)].store(value, std::memory_order_relaxed);
        applyParameter(index, value);
    }
    // No listener can have been added yet, so the announcement of the first stereo mode would
    // reach nobody: the mode only counts as announced.
    if (getNumInputs() == 1)
    {
        stereoOn_ = stereoOnRequested_;
        stereoOnAnnounced_ = stereoOn_;
    }
    else
    {
        stereoOnAnnounced_ = !stereoOn_;
    }

    clearState();
    initialise();
}

Cavindel::~Cavindel()
{
    parameters_ = nullptr;
}

void Cavindel::setSampleRate(float sampleRate)
{
    // A rate that is not positive and finite would poison every coefficient; keep the last one.
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate))
        return;

    sampleRate_ = sampleRate;
    sineLfo_.setSampleRate(sampleRate);
    cosLfo_.setSampleRate(sampleRate);
    distanceCoefficient_ = std::exp(-6.2831855f / (sampleRate * 0.010000001f));
    fadeRamp_.prepare(fadeStepForSampleRate(sampleRate));
    inputDcBlocker_.setSampleRate(sampleRate);
    lowDelay_.setSampleRate(sampleRate);
    highDelay_.setSampleRate(sampleRate);
    lowpass_.setSampleRate(sampleRate);
    highpass_.setSampleRate(sampleRate);
    outputDcBlocker_.setSampleRate(sampleRate);
    wetGain_.setSampleRate(sampleRate);
    dryGain_.setSampleRate(sampleRate);
    outputGain_.setSampleRate(sampleRate);
}

void Cavindel::clearState()
{
    clearStateExceptDelayLines();
    lowDelay_.clearState();
    highDelay_.clearState();
}

void Cavindel::clearStateExceptDelayLines()
{
    sineLfo_.clearState();
    cosLfo_.clearState();
    smoothedDistance_ = distanceOffset;
    inputDcBlocker_.clearState();
    for (auto& stage : allpass_)
        stage.clear();
    lowpass_.clearState();
    highpass_.clearState();
    outputDcBlocker_.clearState();
    dryGain_.clearState();
    wetGain_.clearState();
    outputGain_.clearState();
}

void Cavindel::initialise()
{
    sineLfo_.initialise();
    cosLfo_.initialise();
    inputDcBlocker_.initialise();
    lowDelay_.initialise();
    highDelay_.initialise();
    lowpass_.initialise();
    highpass_.initialise();
    outputDcBlocker_.initialise();
    dryGain_.initialise();
    wetGain_.initialise();
    outputGain_.initialise();
}

void Cavindel::update()
{
    updateBypass();
    computeLfoRate();
    computeSweepRanges();
    inputDcBlocker_.setCutoff(dcBlockerCutoffHz);
    inputDcBlocker_.update();
    lowDelay_.update();
    highDelay_.update();
    lowpass_.update();
    highpass_.update();
    outputDcBlocker_.setCutoff(dcBlockerCutoffHz);
    outputDcBlocker_.update();
    wetGain_.startRamp();
    dryGain_.startRamp();
    outputGain_.startRamp();
}

//==============================================================================
void Cavindel::setParameter(int index, float value)
{
    if (!isValidIndex(index) || !std::isfinite(value))
        return;

    value = std::clamp(value, 0.0f, 1.0f);
    pendingValues_[static_cast<size_t>(index)].store(value, std::memory_order_relaxed);

    // Hosts deliver automation on the audio thread: the announcement is only posted here, and
    // the message thread sends it.
    if (index == kStereoOn && getNumInputs() == 1)
        announceStereoMode(isSwitchOn(value));

    pendingChanges_.fetch_or(1u << index, std::memory_order_release);
}

void Cavindel::updateParameter(int index)
{
    if (isValidIndex(index))
        pendingChanges_.fetch_or(1u << (updateBitOffset + index), std::memory_order_release);
}

float Cavindel::getDefaultParameterValue(int index) const
{
    return isValidIndex(index) ? defaultValues[static_cast<size_t>(index)] : 0.0f;
}

float Cavindel::getParameter(int index) const
{
    return isValidIndex(index) ? pendingValues_[static_cast<size_t>(index)].load(std::memory_order_relaxed)
                               : 0.0f;
}

const char* Cavindel::getParameterName(int index) const
{
    return isValidIndex(index) ? parameterNames[static_cast<size_t>(index)] : "";
}

void Cavindel::applyPendingChanges()
{
    const auto changes = pendingChanges_.exchange(0, std::memory_order_acquire);
    if (changes == 0)
        return;

    for (int index = 0; index < numParameters; ++index)
        if ((changes & (1u << index)) != 0)
            applyParameter(index, pendingValues_[static_cast<size_t>(index)].load(std::memory_order_relaxed));

    for (int index = 0; index < numParameters; ++index)
        if ((changes & (1u << (updateBitOffset + index))) != 0)
            startParameterUpdate(index);
}

void Cavindel::applyParameter(int index, float value)
{
    parameters_[index] = value;

    switch (index)
    {
        case kOnBypass:
            onRequested_ = isSwitchOn(value);
            break;
        case kReverseOn:
            reverseOn_ = isSwitchOn(value);
            break;
        case kRate:
            rate_ = value;
            break;
        case kRateSync:
            rateSync_ = value;
            break;
        case kDepth:
            depth_ = value * 0.5f + 0.5f;
            break;
        case kDistance:
            distance_ = value;
            break;
        case kIntensity:
            setIntensity(value);
            break;
        case kCrossoverShiftOn:
            crossoverShiftOn_ = isSwitchOn(value);
            break;
        case kCrossoverFreq:
            setCrossoverFrequency(crossoverFrequencyHz(value));
            break;
        case kMix:
            setMix(value);
            break;
        case kDryLevel:
            outputLevel_ = value + value;
            outputGain_.setGain(outputLevel_);
            break;
        case kWidth:
            width_ = value;
            break;
        case kStereoOn:
            stereoOnRequested_ = isSwitchOn(value);
            if (getNumInputs() == 1)
                stereoOn_ = stereoOnRequested_;
            break;
        case kSyncOn:
            syncOn_ = isSwitchOn(value);
            break;
        default:
            break;
    }
}

void Cavindel::startParameterUpdate(int index)
{
    switch (index)
    {
        case kOnBypass:
            updateBypass();
            break;
        case kRate:
        case kRateSync:
        case kSyncOn:
            computeLfoRate();
            break;
        case kDepth:
            computeSweepRanges();
            break;
        case kIntensity:
            lowDelay_.startDepthRamp();
            highDelay_.startDepthRamp();
            break;
        case kCrossoverFreq:
            lowpass_.update();
            highpass_.update();
            break;
        case kMix:
            wetGain_.startRamp();
            dryGain_.startRamp();
            break;
        case kDryLevel:
            outputGain_.startRamp();
            break;
        default:
            break;
    }
}

//==============================================================================
void Cavindel::setStereoOn(bool on)
{
    stereoOnRequested_ = on;
    if (getNumInputs() == 1)
    {
        stereoOn_ = on;
        announceStereoMode(on);
    }
    else
    {
        stereoOnAnnounced_ = !stereoOn_;
    }
}

void Cavindel::announceStereoMode(bool on) noexcept
{
    if (stereoOnAnnounced_.exchange(on) != on)
        stereoModeAnnouncement_.post();
}

void Cavindel::deliverPendingAnnouncements()
{
    stereoModeAnnouncement_.deliverPending();
}

void Cavindel::setIntensity(float value)
{
    intensity_ = value;
    lowDelay_.setDepth(value);
    highDelay_.setDepth(value);
}

void Cavindel::setCrossoverFrequency(float hz)
{
    crossoverFrequency_ = hz;
    lowpass_.setFrequency(hz);
    highpass_.setFrequency(hz);
}

void Cavindel::setMix(float value)
{
    mix_ = value;
    wetGain_.setGain(value);
    dryGain_.setGain(1.0f - value);
}

void Cavindel::setLevel(float gain)
{
    outputLevel_ = gain;
    outputGain_.setGain(gain);
}

void Cavindel::updateBypass()
{
    if (onApplied_ == onRequested_)
        return;

    fadeStep_ = fadeStepForSampleRate(sampleRate_);
    bypassState_ = onRequested_ ? BypassState::FadingIn : BypassState::FadingOut;
    onApplied_ = onRequested_;

    // A fade from rest reads its gains from the ramp worked out ahead; one that turns back
    // half-way steps them sample by sample.
    const bool atRest = onRequested_ ? fadeDryGain_ == 1.0f && fadeWetGain_ == 0.0f
                                     : fadeDryGain_ == 0.0f && fadeWetGain_ == 1.0f;
    fadeRampIndex_ = atRest && fadeRamp_.isUsable() && fadeRamp_.getStep() == fadeStep_ ? 0 : -1;
}

void Cavindel::computeLfoRate()
{
    float rate = 0.0f;
    if (syncOn_ && !std::isfinite(tempo_))
    {
        // A tempo that is not a number must never reach the oscillators: keep the last rate.
        rate = lastValidRateHz_;
    }
    else if (syncOn_)
    {
        const float eighths = SyncDivisionTable::eighthsForIndex(SyncDivisionTable::indexForValue(rateSync_));
        rate = 1.0f / ((60.0f / tempo_) * (eighths * 0.5f));
    }
    else
    {
        rate = freeRateHz(rate_);
    }

    rate = std::max(rate, minimumRateHz);

    if (std::isfinite(rate))
        lastValidRateHz_ = rate;
    else
        rate = lastValidRateHz_;

    sineLfo_.setFrequency(rate);
    cosLfo_.setFrequency(rate);
    sineLfo_.update();
    cosLfo_.update();
}

void Cavindel::computeSweepRanges()
{
    const double samplePeriod = static_cast<double>(1.0f / sampleRate_);
    const double sweptResistor = fixedResistor - static_cast<double>(depth_) * 22000.0;

    std::array<float, 3> minimum{};
    std::array<float, 3> range{};
    for (size_t i = 0; i < capacitors.size(); ++i)
    {
        const double a = allpassCoefficient(samplePeriod, fixedResistor, capacitors[i]);
        const double b = allpassCoefficient(samplePeriod, sweptResistor, capacitors[i]);
        minimum[i] = static_cast<float>(std::min(a, b));
        range[i] = static_cast<float>(std::max(a, b)) - minimum[i];
    }

    for (size_t position = 0; position < sweepMinimum_.size(); ++position)
    {
        const auto c = static_cast<size_t>(capacitorForPosition[position]);
        sweepMinimum_[position] = minimum[c];
        sweepRange_[position] = range[c];
    }
}

//==============================================================================
void Cavindel::setBlockSize(int blockSize, bool reallocate)
{
    blockSize_ = blockSize;
    allocateBuffers(blockSize, reallocate);
}

void Cavindel::allocateBuffers(int numSamples, bool reallocate)
{
    // Nothing to allocate: the crossfade takes the dry signal straight from the input. What a
    // reallocation sets is the length of the pieces a longer block is processed in; it only
    // grows, so a smaller block size announced later leaves the pieces as they were.
    if (reallocate && numSamples > pieceLength_)
        pieceLength_ = numSamples;
}

void Cavindel::snapToParameters()
{
    // Runs while no block is processed: take over every value published so far, then apply all
    // of them at once (the ramps that pending updates would start are superseded by the snap).
    const auto changes = pendingChanges_.exchange(0, std::memory_order_acquire);
    for (int index = 0; index < numParameters; ++index)
        if ((changes & (1u << index)) != 0)
            applyParameter(index, pendingValues_[static_cast<size_t>(index)].load(std::memory_order_relaxed));

    onApplied_ = onRequested_;
    fadeWetGain_ = onRequested_ ? 1.0f : 0.0f;
    fadeDryGain_ = onRequested_ ? 0.0f : 1.0f;
    bypassState_ = onRequested_ ? BypassState::On : BypassState::Off;
    fadeRampIndex_ = -1;

    lowpass_.setType(0);
    lowpass_.setQ(1.0f);
    highpass_.setType(1);
    highpass_.setQ(1.0f);

    for (auto* line : {&lowDelay_, &highDelay_})
    {
        line->setDelay(0.0f);
        line->setDepth(intensity_);
    }

    lowpass_.setFrequency(crossoverFrequency_);
    highpass_.setFrequency(crossoverFrequency_);

    wetGain_.setGain(mix_);
    dryGain_.setGain(1.0f - mix_);
    outputGain_.setGain(outputLevel_);

    setStereoOn(stereoOnRequested_);
    update();

    sineLfo_.snapGlide();
    cosLfo_.snapGlide();
    smoothedDistance_ = distance_ + distanceOffset;
    lowDelay_.snap();
    highDelay_.snap();
}
