#pragma once

#include "ModuleBase.h"

#include <array>
#include <cstddef>

// Second-order recursive filter (Direct Form I) on double samples, one or two channels, with
// the seven classic cookbook responses. Settings are stored by the setters and turned into
// coefficients only by update().
class BiquadFilter : public ModuleBase
{
public:
    enum Type : int
    {
        lowpass = 0,
        highpass = 1,
        bandpass = 2, // constant 0 dB peak gain
        notch = 3,
        peaking = 4,
        lowShelf = 5,
        highShelf = 6
        // any other value passes the signal through
    };

    BiquadFilter();
    ~BiquadFilter() override;

    void clearState() override;
    void initialise() override;
    void update() override;

    void processMono(double& sample) override
    {
        const Coefficients c{b0_, b1_, b2_, a1_, a2_};
        sample = filterSample(c, sample, leftState_);
    }

    void processStereo(double& left, double& right) override
    {
        const Coefficients c{b0_, b1_, b2_, a1_, a2_};
        processPair(c, left, right);
    }

    void setType(int type);
    void setFrequency(float hz);
    void setQ(float q);
    void setGain(float gainDb);
    void setAll(int type, float frequency, float q, float gainDb);
    int getType() const;
    float getFrequency() const;
    float getQ() const;
    float getGain() const;

protected:
    // b0, b1, b2, a1, a2, already divided by a0.
    using Coefficients = std::array<double, 5>;
    // y1, y2, x1, x2.
    using ChannelState = std::array<double, 4>;

    static constexpr Coefficients passThrough{1.0, 0.0, 0.0, 0.0, 0.0};

    // The coefficients update() derives from type, frequency, Q, gain and sample rate.
    Coefficients computeCoefficients() const;
    void setTargetCoefficients(const Coefficients& c);

    static double filterSample(const Coefficients& c, double x, ChannelState& s) noexcept
    {
        const double y = c[0] * x + c[1] * s[2] + c[2] * s[3] - c[3] * s[0] - c[4] * s[1];
        s[3] = s[2];
        s[2] = x;
        s[1] = s[0];
        s[0] = y;
        return y;
    }

    // Both channels with the coefficients passed by value: the sample references may alias any
    // double, so they are read once and written once, and the states stay in registers.
    void processPair(const Coefficients& c, double& left, double& right) noexcept
    {
        ChannelState l = leftState_;
        ChannelState r = rightState_;
        const double yl = filterSample(c, left, l);
        const double yr = filterSample(c, right, r);
        leftState_ = l;
        rightState_ = r;
        left = yl;
        right = yr;
    }

    int type_ = lowpass;
    float frequencyHz_ = 1000.0f;
    float q_ = 0.707f;
    float gainDb_ = 0.0f;
    double b0_ = 1.0;
    double b1_ = 0.0;
    double b2_ = 0.0;
    double a1_ = 0.0;
    double a2_ = 0.0;
    ChannelState leftState_{};
    ChannelState rightState_{};
};
