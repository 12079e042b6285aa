/*
 * Sets up the float block gain. setGain stores a target, and update(), run by the block processing
 * once it sees a new target, computes the step over rampLength_ samples.
 */
#include "SmoothVolumeFx.h"

#include "RampLength.h"

SmoothVolumeFx::SmoothVolumeFx()
{
    SmoothVolumeFx::clearState();
    SmoothVolumeFx::initialise();
}

SmoothVolumeFx::~SmoothVolumeFx() = default;

void SmoothVolumeFx::setSampleRate(float sampleRate)
{
    sampleRate_ = sampleRate;
    rampLength_ = rampLengthForSampleRate(sampleRate);
}

void SmoothVolumeFx::reset()
{
    clearState();
    initialise();
}

void SmoothVolumeFx::clearState() {}

void SmoothVolumeFx::initialise()
{
    firstRamp_ = true;
    rampCounter_ = 0;
    currentGain_ = 0.0f;
    gainStep_ = 0.0f;
}

void SmoothVolumeFx::update()
{
    if (firstRamp_)
    {
        // The first ramp starts at its target, so its step is zero and the level is right from the
        // first sample.
        currentGain_ = targetGain_;
        firstRamp_ = false;
    }
    rampCounter_ = 0;
    gainStep_ = (1.0f / static_cast<float>(rampLength_)) * (targetGain_ - currentGain_);
}

void SmoothVolumeFx::setGain(float gain)
{
    targetGain_ = gain;
}

float SmoothVolumeFx::getGain() const
{
    return targetGain_;
}

void SmoothVolumeFx::snap()
{
    // Recording the target here stops the next block from starting a ramp toward it.
    lastTargetGain_ = targetGain_;
    currentGain_ = targetGain_;
    rampCounter_ = static_cast<std::int16_t>(rampLength_);
    gainStep_ = 0.0f;
}
