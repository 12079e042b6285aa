#include "OscBaseClass.h"

#include "RampLength.h"

OscBaseClass::~OscBaseClass() = default;

void OscBaseClass::setSampleRate(float sampleRate)
{
    sampleRate_ = sampleRate;
    glideLength_ = rampLengthForSampleRate(sampleRate);
}

void OscBaseClass::clearState()
{
    phase_ = 0.0f;
}

void OscBaseClass::initialise()
{
    frequency_ = 0.0f;
    amplitude_ = 1.0f;
    increment_ = 0;
    glideCounter_ = 0;
    glideStep_ = 0;
    currentIncrement_ = 0;
    lastTarget_ = 0;
}

void OscBaseClass::update()
{
    increment_ = incrementForFrequency();
}

OscBaseClass::Phase OscBaseClass::incrementForFrequency() const noexcept
{
    // Periods per sample in double precision, then to the fixed point, where 2^64 is one period.
    double periods = static_cast<double>(frequency_) / static_cast<double>(sampleRate_);
    if (!(periods >= 0.0 && periods < 1.0))
        periods = wrapIntoRange(periods, 1.0);
    // Below 1 the product stays below 2^64 (at most 2^64 - 2^11).
    constexpr double onePeriod = 18446744073709551616.0; // 2^64
    return static_cast<Phase>(periods * onePeriod);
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
    glideStep_ = 0;
    glideCounter_ = glideLength_;
}

void OscBaseClass::startGlide() noexcept
{
    lastTarget_ = increment_;
    glideCounter_ = 0;
    if (glideLength_ <= 0)
    {
        glideStep_ = 0;
        return;
    }
    // An equal share of the way per step, rounded toward the start; the last step takes up the
    // remainder (stepGlide). Both advances lie below one period, so the difference is exact.
    const auto steps = static_cast<Phase>(glideLength_);
    glideStep_ = increment_ >= currentIncrement_ ? (increment_ - currentIncrement_) / steps
                                                 : Phase{0} - (currentIncrement_ - increment_) / steps;
}

double OscBaseClass::wrapIntoRange(double value, double length) noexcept
{
    double wrapped = std::fmod(value, length); // NaN for NaN and infinities
    if (wrapped < 0.0)
        wrapped += length;
    // A tiny negative remainder can round up to the length itself.
    if (!(wrapped >= 0.0 && wrapped < length))
        wrapped = 0.0;
    return wrapped;
}
