#pragma once

#include "BiquadFilter.h"

// The biquad with coefficient changes spread linearly over a ramp (2205 samples unless set
// otherwise), for settings that move while audio runs. update() only computes the new target;
// beginRamp() starts the glide toward it. The first update() after initialise() applies at once.
class BiquadFilterRT : public BiquadFilter
{
public:
    BiquadFilterRT();
    ~BiquadFilterRT() override;

    void initialise() override;
    void update() override;

    void setRampTime(float sampleRate, float ms);
    void beginRamp();

    void processMono(double& sample) override
    {
        stepRamp();
        sample = filterLane(currentCoefficients_, sample, 0);
    }

    void processStereo(double& left, double& right) override
    {
        stepRamp();
        const Coefficients c = currentCoefficients_;
        processPair(c, left, right);
    }

private:
    void stepRamp() noexcept
    {
        if (rampCounter_ < rampLength_)
        {
            ++rampCounter_;
            const double n = static_cast<double>(rampCounter_);
            for (std::size_t k = 0; k < currentCoefficients_.size(); ++k)
                currentCoefficients_[k] = rampStartCoefficients_[k] + n * rampDeltas_[k];
            if (rampCounter_ >= rampLength_)
                currentCoefficients_ = targetCoefficients();
        }
    }

    Coefficients targetCoefficients() const noexcept { return {b0_, b1_, b2_, a1_, a2_}; }

    Coefficients currentCoefficients_ = passThrough;
    Coefficients rampStartCoefficients_ = passThrough;
    Coefficients rampDeltas_{};
    int rampCounter_ = 0;
    bool firstUpdate_ = true;
    int rampLength_ = 2205;
    bool rampPending_ = false;
    double rampLengthInverse_ = 1.0 / 2205.0;
};
