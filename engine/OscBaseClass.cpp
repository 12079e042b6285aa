#include "OscBaseClass.h"

#include "RampLength.h"

OscBaseClass::~OscBaseClass() = default;

void OscBaseClass::setSampleRate(float sampleRate)
{
    sampleRate_ = sampleRate;
    glideLength_ = rampLengthForSampleRate(sampleRate);
    glideLengthInverse_ = 1.0f / static_cast<float>(glideLength_);
}

void OscBaseClass::clearState()
{
    phase_ = 0.0f;
}

void OscBaseClass::initialise()
{
    frequency_ = 0.0f;
    amplitude_ = 1.0f;
    increment_ = 0.0f;
    glideCounter_ = 0;
    glideStep_ = 0.0f;
    currentIncrement_ = 0.0f;
    lastTarget_ = 0.0f;
}

void OscBaseClass::update()
{
    // Cycles per sample.
    float increment = frequency_ / sampleRate_;
    if (!(increment >= 0.0f && increment < 1.0f))
        increment = wrapIntoRange(increment, 1.0f);
    increment_ = increment;
}

void OscBaseClass::setFrequency(float hz)
{
    frequency_ = hz;
}

float OscBaseClass::getFrequency() const
{
    return frequency_;
}

void OscBaseClass::setPhase(float phase)
{
    phase_ = phase;
}

float OscBaseClass::getPhase() const
{
    return phase_;
}

void OscBaseClass::setAmplitude(float amplitude)
{
    amplitude_ = amplitude;
}

float OscBaseClass::getAmplitude() const
{
    return amplitude_;
}

void OscBaseClass::snapGlide()
{
    currentIncrement_ = increment_;
    lastTarget_ = increment_;
    glideStep_ = 0.0f;
    glideCounter_ = glideLength_;
}

float OscBaseClass::wrapIntoRange(float value, float length) noexcept
{
    float wrapped = std::fmod(value, length); // NaN for NaN and infinities
    if (wrapped < 0.0f)
        wrapped += length;
    // A tiny negative remainder can round up to the length itself.
    if (!(wrapped >= 0.0f && wrapped < length))
        wrapped = 0.0f;
    return wrapped;
}
