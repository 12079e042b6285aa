#pragma once

#include "ModuleBase.h"
#include "StereoPair.h"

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

    void processMonoLowpass(double& sample) noexcept { sample = lowpassStep(sample, 0); }

    void processMonoHighpass(double& sample) noexcept
    {
        const double x = sample;
        sample = x - lowpassStep(x, 0);
    }

    void processStereoLowpass(double& left, double& right) noexcept
    {
        StereoPair x = makeStereoPair(left, right);
        processStereoLowpass(x);
        left = x[0];
        right = x[1];
    }

    void processStereoHighpass(double& left, double& right) noexcept
    {
        StereoPair x = makeStereoPair(left, right);
        processStereoHighpass(x);
        left = x[0];
        right = x[1];
    }

    // Both channels at once (one vector operation per step).
    void processStereoLowpass(StereoPair& x) noexcept { x = lowpassPairStep(x); }

    void processStereoHighpass(StereoPair& x) noexcept { x = x - lowpassPairStep(x); }

    void processMono(float& sample) noexcept { processMonoLowpass(sample); }

    void processMonoLowpass(float& sample) noexcept
    {
        sample = static_cast<float>(lowpassStep(static_cast<double>(sample), 0));
    }

    void processMonoHighpass(float& sample) noexcept
    {
        const float x = sample;
        sample = x - static_cast<float>(lowpassStep(static_cast<double>(x), 0));
    }

    void processStereo(float& left, float& right) noexcept { processStereoLowpass(left, right); }

    void processStereoLowpass(float& left, float& right) noexcept
    {
        const float yl = static_cast<float>(lowpassStep(static_cast<double>(left), 0));
        const float yr = static_cast<float>(lowpassStep(static_cast<double>(right), 1));
        left = yl;
        right = yr;
    }

    void processStereoHighpass(float& left, float& right) noexcept
    {
        const float xl = left;
        const float xr = right;
        const float yl = static_cast<float>(lowpassStep(static_cast<double>(xl), 0));
        const float yr = static_cast<float>(lowpassStep(static_cast<double>(xr), 1));
        left = xl - yl;
        right = xr - yr;
    }

    // The memory and the coefficients as lanes, for kernels that keep them in registers over a
    // stretch of samples and give the memory back afterwards.
    StereoPair& memoryLanes() noexcept { return lowpassMemory_; }
    StereoPair inputGainLanes() const noexcept { return inputGainPair_; }
    StereoPair feedbackLanes() const noexcept { return feedbackPair_; }

private:
    // y = (1 - x) * input + x * memory, with the pole x stored negated in feedback_.
    // One channel: lane 0 is the first channel (the only one in mono), lane 1 the second.
    double lowpassStep(double input, int lane) noexcept
    {
        const double y = inputGain_ * input - feedback_ * lowpassMemory_[lane];
        lowpassMemory_[lane] = y;
        return y;
    }

    StereoPair lowpassPairStep(StereoPair input) noexcept
    {
        const StereoPair y = inputGainPair_ * input - feedbackPair_ * lowpassMemory_;
        lowpassMemory_ = y;
        return y;
    }

    float cutoffHz_ = 10.0f;
    double inputGain_ = 0.0;
    double feedback_ = 0.0;
    // Last low-pass output per channel: lane 0 the first channel (the only one in mono), lane 1
    // the second.
    StereoPair lowpassMemory_{};
    // The coefficients in both lanes, ready for the stereo path.
    StereoPair inputGainPair_{};
    StereoPair feedbackPair_{};
};
