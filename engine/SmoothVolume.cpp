/*
 * Sets up the ramp. The sample rate picks its length, setGain only stores a target, and
 * startRamp() turns the distance to it into the step that stepRamp adds each sample.
 */
#include "SmoothVolume.h"

#include "RampLength.h"

SmoothVolume::SmoothVolume() = default;

SmoothVolume::~SmoothVolume() = default;

void SmoothVolume::setSampleRate(float sampleRate)
{
    sampleRate_ = sampleRate;
    rampLength_ = rampLengthForSampleRate(sampleRate);
    rampLengthAsDouble_ = static_cast<double>(rampLength_);
}

void SmoothVolume::reset()
{
    initialise();
}

void SmoothVolume::clearState() {}

void SmoothVolume::initialise()
{
    firstRamp_ = true;
    rampCounter_ = 0;
    currentGain_ = 0.0;
    gainStep_ = 0.0;
}

void SmoothVolume::setGain(float gain)
{
    targetGain_ = static_cast<double>(gain);
}

void SmoothVolume::startRamp()
{
    if (firstRamp_)
    {
        currentGain_ = targetGain_;
        firstRamp_ = false;
    }
    // From 0 to 1 over 1024 samples the step is 1/1024; stepRamp still lands exactly on the target
    // at the last step.
    gainStep_ = (1.0 / rampLengthAsDouble_) * (targetGain_ - currentGain_);
    rampCounter_ = 0;
}

void SmoothVolume::snap()
{
    // With the counter at the length, stepRamp stops moving the gain.
    rampCounter_ = rampLength_;
    currentGain_ = targetGain_;
    gainStep_ = 0.0;
}
