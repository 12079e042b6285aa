#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The on/off crossfade's gains, worked out once per sample rate for a fade that starts at rest
// (fully off or fully on). Each sample of a fade steps its two gains from the ones before, so
// a fade worked out sample by sample waits on every step; read from here, a block of a fade
// costs about what any other block does. One gain rises from 0 by the step, the other falls
// from 1; a fade-in's wet gain and a fade-out's dry gain rise, and the same additions give
// the same values in both.
class FadeRamp
{
public:
    FadeRamp() = default;

    // Allocates: call while no block is processed. A step that is not a positive number, or a
    // fade longer than any sample rate would ask for, leaves the ramp unusable.
    void prepare(float step);

    float getStep() const noexcept { return step_; }
    bool isUsable() const noexcept { return !rising_.empty(); }
    // The index of the fade's last sample: the first whose rising gain has reached 1. The
    // gains of the samples after it are the final ones.
    int lastIndex() const noexcept { return static_cast<int>(rising_.size()) - 1; }
    const float* rising() const noexcept { return rising_.data(); }
    const float* falling() const noexcept { return falling_.data(); }

private:
    float step_ = 0.0f;
    std::vector<float> rising_;
    std::vector<float> falling_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FadeRamp)
};
