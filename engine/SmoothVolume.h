#pragma once

#include "CommonBase.h"
#include "StereoPair.h"

// A gain on double samples that moves linearly to each new target over 1024 to 8192 samples
// (by sample rate), so level changes never click. The first ramp after initialise() jumps
// straight to its target, so the first audio already has the right level.
class SmoothVolume : public CommonBase
{
public:
    SmoothVolume();
    ~SmoothVolume() override;

    void setSampleRate(float sampleRate) override;
    void reset() override;

    void processMono(double& sample) override
    {
        stepRamp();
        sample *= currentGain_;
    }

    void processStereo(double& left, double& right) override
    {
        stepRamp();
        const double gain = currentGain_;
        left *= gain;
        right *= gain;
    }

    // Both channels at once.
    void processStereoPair(StereoPair& x) noexcept
    {
        stepRamp();
        x = x * splat(currentGain_);
    }

    // The gain for the next sample, as the process calls apply it.
    double nextGain() noexcept
    {
        stepRamp();
        return currentGain_;
    }

    // The gains of the next count samples, as count process calls would apply them.
    void nextGains(double* gains, int count) noexcept
    {
        if (rampCounter_ >= rampLength_)
        {
            for (int n = 0; n < count; ++n)
                gains[n] = currentGain_;
            return;
        }
        for (int n = 0; n < count; ++n)
            gains[n] = nextGain();
    }

    void clearState();
    void initialise();
    void setGain(float gain);
    void startRamp();
    void snap();

private:
    void stepRamp() noexcept
    {
        if (rampCounter_ < rampLength_)
        {
            ++rampCounter_;
            currentGain_ += gainStep_;
            if (rampCounter_ == rampLength_)
                currentGain_ = targetGain_;
        }
    }

    double currentGain_ = 0.0;
    double targetGain_ = 0.0;
    double gainStep_ = 0.0;
    int rampCounter_ = 0;
    bool firstRamp_ = true;
    int rampLength_ = 2048;
    double rampLengthAsDouble_ = 2048.0;
};
