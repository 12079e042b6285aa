/*
 * Declares the block gain. Each processMono or processStereo call first compares the target with
 * the last one it ramped to, and restarts the ramp through update() if they differ. It then steps
 * and applies the gain sample by sample, so one ramp can span many blocks. A counter at the ramp
 * length means the gain stays still.
 */
#pragma once

#include "FxModuleBase.h"

#include <cstdint>

// The smoothed gain as a block effect on float samples. A user only sets the gain: the next
// block notices the new target and starts the ramp itself.
class SmoothVolumeFx : public FxModuleBase
{
public:
    SmoothVolumeFx();
    ~SmoothVolumeFx() override;

    void setSampleRate(float sampleRate) override;
    void reset() override;
    void clearState() override;
    void initialise() override;
    void update() override;

    void processStereo(float* left, float* right, int numSamples) override
    {
        startRampIfTargetChanged();
        for (int n = 0; n < numSamples; ++n)
        {
            stepRamp();
            left[n] *= currentGain_;
            right[n] *= currentGain_;
        }
    }

    void processMono(float* samples, int numSamples) override
    {
        startRampIfTargetChanged();
        for (int n = 0; n < numSamples; ++n)
        {
            stepRamp();
            samples[n] *= currentGain_;
        }
    }

    void setGain(float gain);
    float getGain() const;
    void snap();

private:
    void startRampIfTargetChanged()
    {
        // Exact float comparison: setting the same value again starts no new ramp.
        if (targetGain_ != lastTargetGain_)
        {
            update();
            lastTargetGain_ = targetGain_;
        }
    }

    void stepRamp() noexcept
    {
        if (rampCounter_ < rampLength_)
        {
            ++rampCounter_;
            currentGain_ += gainStep_;
            // Writing the target at the last step removes the rounding that the repeated float
            // additions gathered.
            if (rampCounter_ == rampLength_)
                currentGain_ = targetGain_;
        }
    }

    float currentGain_ = 0.0f;
    float targetGain_ = 0.0f;
    // -1 makes the first block start a ramp for any target other than -1.
    float lastTargetGain_ = -1.0f;
    float gainStep_ = 0.0f;
    // 16 bits suffice, since the longest ramp is 8192 samples.
    std::int16_t rampCounter_ = 0;
    bool firstRamp_ = true;
    int rampLength_ = 2048;
};
