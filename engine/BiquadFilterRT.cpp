#include "BiquadFilterRT.h"

#include <cmath>

BiquadFilterRT::BiquadFilterRT()
{
    rampLength_ = 2205;
    rampLengthInverse_ = 1.0 / 2205.0;
    BiquadFilterRT::clearState();
    BiquadFilterRT::initialise();
}

BiquadFilterRT::~BiquadFilterRT() = default;

void BiquadFilterRT::setRampTime(float sampleRate, float ms)
{
    sampleRate_ = sampleRate;
    const float samples = std::round(sampleRate * 0.001f * ms);
    // A ramp needs at least one sample: a zero or broken length would leave a started ramp
    // forever short of its target.
    rampLength_ = samples >= 1.0f && samples < 2147483520.0f ? static_cast<int>(samples) : 1;
    rampLengthInverse_ = 1.0 / static_cast<double>(rampLength_);
}

void BiquadFilterRT::initialise()
{
    BiquadFilter::initialise(); // targets to pass-through
    firstUpdate_ = true;
    rampCounter_ = 0;
    currentCoefficients_ = passThrough;
    rampStartCoefficients_ = passThrough;
    rampDeltas_ = {};
    rampPending_ = false;
}

void BiquadFilterRT::update()
{
    rampCounter_ = rampLength_; // a ramp in progress stops where it stands
    BiquadFilter::update();
    rampPending_ = true;
    if (firstUpdate_)
    {
        currentCoefficients_ = targetCoefficients();
        firstUpdate_ = false;
    }
}

void BiquadFilterRT::beginRamp()
{
    if (!rampPending_)
        return;
    rampCounter_ = 0;
    rampStartCoefficients_ = currentCoefficients_;
    const Coefficients target = targetCoefficients();
    for (std::size_t k = 0; k < rampDeltas_.size(); ++k)
        rampDeltas_[k] = (target[k] - currentCoefficients_[k]) * rampLengthInverse_;
    rampPending_ = false;
}
