#pragma once

#include "ModuleBase.h"

// First-order recursive low-pass; its complement (input minus low-pass) is the high-pass that
// the engine uses as a DC blocker. Variants for double and float samples, one or two channels.
class OnePole : public ModuleBase
{
public:
    OnePole();
    ~OnePole() override;

    void clearState() override;
    void initialise() override;
    void update() override;

    void setCutoff(float hz);
    float getCutoff() const;

    // ModuleBase: double-precision low-pass.
    void processMono(double& sample) override { processMonoLowpass(sample); }
    void processStereo(double& left, double& right) override { processStereoLowpass(left, right); }

    void processMonoLowpass(double& sample) noexcept { sample = lowpassStep(sample, leftLowpass_); }

    void processMonoHighpass(double& sample) noexcept
    {
        const double x = sample;
        sample = x - lowpassStep(x, leftLowpass_);
    }

    void processStereoLowpass(double& left, double& right) noexcept
    {
        double l = leftLowpass_;
        double r = rightLowpass_;
        const double yl = lowpassStep(left, l);
        const double yr = lowpassStep(right, r);
        leftLowpass_ = l;
        rightLowpass_ = r;
        left = yl;
        right = yr;
    }

    void processStereoHighpass(double& left, double& right) noexcept
    {
        // Locals first: the sample references may alias the memories, which would force the
        // compiler to reload them.
        const double xl = left;
        const double xr = right;
        double l = leftLowpass_;
        double r = rightLowpass_;
        const double yl = lowpassStep(xl, l);
        const double yr = lowpassStep(xr, r);
        leftLowpass_ = l;
        rightLowpass_ = r;
        left = xl - yl;
        right = xr - yr;
    }

    void processMono(float& sample) noexcept { processMonoLowpass(sample); }

    void processMonoLowpass(float& sample) noexcept
    {
        sample = static_cast<float>(lowpassStep(static_cast<double>(sample), leftLowpass_));
    }

    void processMonoHighpass(float& sample) noexcept
    {
        const float x = sample;
        sample = x - static_cast<float>(lowpassStep(static_cast<double>(x), leftLowpass_));
    }

    void processStereo(float& left, float& right) noexcept { processStereoLowpass(left, right); }

    void processStereoLowpass(float& left, float& right) noexcept
    {
        const float yl = static_cast<float>(lowpassStep(static_cast<double>(left), leftLowpass_));
        const float yr = static_cast<float>(lowpassStep(static_cast<double>(right), rightLowpass_));
        left = yl;
        right = yr;
    }

    void processStereoHighpass(float& left, float& right) noexcept
    {
        const float xl = left;
        const float xr = right;
        const float yl = static_cast<float>(lowpassStep(static_cast<double>(xl), leftLowpass_));
        const float yr = static_cast<float>(lowpassStep(static_cast<double>(xr), rightLowpass_));
        left = xl - yl;
        right = xr - yr;
    }

private:
    // y = (1 - x) * input + x * memory, with the pole x stored negated in feedback_.
    double lowpassStep(double input, double& memory) const noexcept
    {
        const double y = inputGain_ * input - feedback_ * memory;
        memory = y;
        return y;
    }

    float cutoffHz_ = 10.0f;
    double inputGain_ = 0.0;
    double feedback_ = 0.0;
    double leftLowpass_ = 0.0;
    double rightLowpass_ = 0.0;
};
