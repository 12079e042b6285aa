#pragma once

#include "ModuleBase.h"
#include "StereoPair.h"

#include <juce_core/juce_core.h>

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
        sample = filterLane(c, sample, 0);
    }

    void processStereo(double& left, double& right) override
    {
        const Coefficients c{b0_, b1_, b2_, a1_, a2_};
        processPair(c, left, right);
    }

    // Both channels at once (one vector operation per step).
    void processStereoPair(StereoPair& x) noexcept { x = directFormStep(pairCoefficients_, history_, x); }

    // One step of Direct Form I on any lanes: c holds b0, b1, b2, a1, a2 and s the last output,
    // the output before it, the last input and the input before it.
    template <typename Lanes>
    static forcedinline Lanes directFormStep(const std::array<Lanes, 5>& c, std::array<Lanes, 4>& s,
                                             Lanes x) noexcept
    {
        const Lanes y = c[0] * x + c[1] * s[2] + c[2] * s[3] - c[3] * s[0] - c[4] * s[1];
        s[3] = s[2];
        s[2] = x;
        s[1] = s[0];
        s[0] = y;
        return y;
    }

    // Memory and coefficients as lanes, for kernels that keep them in registers over a stretch of
    // samples and give the memory back afterwards: y1, y2, x1, x2 and b0, b1, b2, a1, a2.
    std::array<StereoPair, 4>& historyLanes() noexcept { return history_; }
    const std::array<StereoPair, 5>& coefficientLanes() const noexcept { return pairCoefficients_; }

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

    // Direct Form I on one channel: lane 0 is the first channel (the only one in mono).
    double filterLane(const Coefficients& c, double x, int lane) noexcept
    {
        auto& s = history_;
        const double y =
            c[0] * x + c[1] * s[2][lane] + c[2] * s[3][lane] - c[3] * s[0][lane] - c[4] * s[1][lane];
        s[3][lane] = s[2][lane];
        s[2][lane] = x;
        s[1][lane] = s[0][lane];
        s[0][lane] = y;
        return y;
    }

    // The same equation for both channels at once, lane by lane.
    StereoPair filterPair(const Coefficients& c, StereoPair x) noexcept
    {
        auto& s = history_;
        const StereoPair y = splat(c[0]) * x + splat(c[1]) * s[2] + splat(c[2]) * s[3] - splat(c[3]) * s[0] -
                             splat(c[4]) * s[1];
        s[3] = s[2];
        s[2] = x;
        s[1] = s[0];
        s[0] = y;
        return y;
    }

    void processPair(const Coefficients& c, double& left, double& right) noexcept
    {
        const StereoPair y = filterPair(c, makeStereoPair(left, right));
        left = y[0];
        right = y[1];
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
    // Filter memory of both channels as lanes (lane 0 the first channel): last output, the
    // output before it, last input, the input before it.
    std::array<StereoPair, 4> history_{};
    // b0_ to a2_ in both lanes, ready for the stereo path.
    std::array<StereoPair, 5> pairCoefficients_{splat(1.0), StereoPair{}, StereoPair{}, StereoPair{},
                                                StereoPair{}};
};
