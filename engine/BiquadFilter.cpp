/*
 * Computes second-order filter coefficients from the stored type, frequency, Q, gain and sample
 * rate. The setters only store settings; update turns them into coefficients divided by a0, kept
 * both as scalars for the mono and stereo paths and as lane pairs for processStereoPair. The
 * constructor clears the memory and installs pass-through coefficients, so the signal passes
 * unchanged until update runs.
 */
#include "BiquadFilter.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Limits the gain to ±20 dB; for example 25 becomes 20.
float clampGainDb(float gainDb)
{
    if (gainDb < -20.0f)
        return -20.0f;
    if (gainDb > 20.0f)
        return 20.0f;
    return gainDb;
}
} // namespace

BiquadFilter::BiquadFilter()
{
    name_ = "Biquad Filter";
    // Qualified calls run this class's own versions rather than dispatching virtually.
    BiquadFilter::clearState();
    BiquadFilter::initialise();
}

BiquadFilter::~BiquadFilter() = default;

void BiquadFilter::clearState()
{
    history_ = {};
}

void BiquadFilter::initialise()
{
    setTargetCoefficients(passThrough);
}

void BiquadFilter::update()
{
    setTargetCoefficients(computeCoefficients());
}

void BiquadFilter::setTargetCoefficients(const Coefficients& c)
{
    b0_ = c[0];
    b1_ = c[1];
    b2_ = c[2];
    a1_ = c[3];
    a2_ = c[4];
    // The scalar copies and the lane pairs must stay in step: the per-channel paths read b0_ to
    // a2_, and processStereoPair reads pairCoefficients_.
    for (size_t k = 0; k < c.size(); ++k)
        pairCoefficients_[k] = splat(c[k]);
}

BiquadFilter::Coefficients BiquadFilter::computeCoefficients() const
{
    // A is the square root of the linear gain: 6 dB gives 10^0.15 ≈ 1.413, and 0 dB gives 1.
    const double A = std::pow(10.0, static_cast<double>(gainDb_) / 40.0);
    // Angular frequency in radians per sample; 1000 Hz at 48000 Hz gives about 0.1309.
    const double w0 = 2.0 * pi * static_cast<double>(frequencyHz_) / static_cast<double>(sampleRate_);
    const double cs = std::cos(w0);
    const double sn = std::sin(w0);
    const double q = static_cast<double>(q_);
    const double alpha = sn / (2.0 * q);
    // Used only by the two shelf responses.
    const double beta = (std::sqrt(A) / q) * sn;

    // An unknown type keeps these values and comes out as {1, 0, 0, 0, 0}, which passes the signal
    // through.
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    switch (type_)
    {
        case lowpass:
            b0 = (1.0 - cs) / 2.0;
            b1 = 1.0 - cs;
            b2 = (1.0 - cs) / 2.0;
            a0 = 1.0 + alpha;
            a1 = -2.0 * cs;
            a2 = 1.0 - alpha;
            break;
        case highpass:
            b0 = (1.0 + cs) / 2.0;
            b1 = -(1.0 + cs);
            b2 = (1.0 + cs) / 2.0;
            a0 = 1.0 + alpha;
            a1 = -2.0 * cs;
            a2 = 1.0 - alpha;
            break;
        case bandpass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            a0 = 1.0 + alpha;
            a1 = -2.0 * cs;
            a2 = 1.0 - alpha;
            break;
        case notch:
            b0 = 1.0;
            b1 = -2.0 * cs;
            b2 = 1.0;
            a0 = 1.0 + alpha;
            a1 = -2.0 * cs;
            a2 = 1.0 - alpha;
            break;
        case peaking:
            b0 = 1.0 + alpha * A;
            b1 = -2.0 * cs;
            b2 = 1.0 - alpha * A;
            a0 = 1.0 + alpha / A;
            a1 = -2.0 * cs;
            a2 = 1.0 - alpha / A;
            break;
        case lowShelf:
            b0 = A * ((A + 1.0) - (A - 1.0) * cs + beta);
            b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cs);
            b2 = A * ((A + 1.0) - (A - 1.0) * cs - beta);
            a0 = (A + 1.0) + (A - 1.0) * cs + beta;
            a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cs);
            a2 = (A + 1.0) + (A - 1.0) * cs - beta;
            break;
        case highShelf:
            b0 = A * ((A + 1.0) + (A - 1.0) * cs + beta);
            b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cs);
            b2 = A * ((A + 1.0) + (A - 1.0) * cs - beta);
            a0 = (A + 1.0) - (A - 1.0) * cs + beta;
            a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cs);
            a2 = (A + 1.0) - (A - 1.0) * cs - beta;
            break;
        default:
            break;
    }
    // Dividing by a0 normalises the recursion, so the filter step never needs a0.
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

void BiquadFilter::setType(int type)
{
    type_ = type;
}

void BiquadFilter::setFrequency(float hz)
{
    // The setters change no coefficients; the new setting takes effect only after update().
    frequencyHz_ = hz;
}

void BiquadFilter::setQ(float q)
{
    q_ = q;
}

void BiquadFilter::setGain(float gainDb)
{
    gainDb_ = clampGainDb(gainDb);
}

void BiquadFilter::setAll(int type, float frequency, float q, float gainDb)
{
    type_ = type;
    frequencyHz_ = frequency;
    q_ = q;
    // setAll applies the same ±20 dB limit to the gain as setGain.
    gainDb_ = clampGainDb(gainDb);
}

int BiquadFilter::getType() const
{
    return type_;
}

float BiquadFilter::getFrequency() const
{
    return frequencyHz_;
}

float BiquadFilter::getQ() const
{
    return q_;
}

float BiquadFilter::getGain() const
{
    return gainDb_;
}
