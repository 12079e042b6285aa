#pragma once

#include "Cavindel.h"
#include "FadeRamp.h"

#include <algorithm>

#include <juce_core/juce_core.h>

// The on/off crossfade's gains, sample by sample: each sample is the dry input times the dry
// gain plus the effect's output times the wet gain, and the gains then move one step toward
// the state the fade heads for, which they reach exactly before the state changes.
struct OnOffFade
{
    using BypassState = Cavindel::BypassState;

    BypassState state;
    float dryGain;
    float wetGain;
    float step;
    // Where a fade that started at rest stands in the ramp worked out ahead, or -1.
    int rampIndex;
    const FadeRamp& ramp;

    // The gains of the next count samples.
    forcedinline void fill(float* dry, float* wet, int count) noexcept
    {
        if (rampIndex < 0 || (state != BypassState::FadingIn && state != BypassState::FadingOut))
        {
            for (int n = 0; n < count; ++n)
                next(dry[n], wet[n]);
            return;
        }

        const bool in = state == BypassState::FadingIn;
        const int last = ramp.lastIndex();
        const int run = std::min(count, last - rampIndex + 1);
        const float* const rising = ramp.rising() + rampIndex;
        const float* const falling = ramp.falling() + rampIndex;
        std::copy_n(in ? falling : rising, run, dry);
        std::copy_n(in ? rising : falling, run, wet);
        rampIndex += run;
        if (rampIndex <= last)
        {
            dryGain = in ? ramp.falling()[rampIndex] : ramp.rising()[rampIndex];
            wetGain = in ? ramp.rising()[rampIndex] : ramp.falling()[rampIndex];
            return;
        }

        // The last sample of the fade is out: the gains come to rest.
        dryGain = in ? 0.0f : 1.0f;
        wetGain = in ? 1.0f : 0.0f;
        state = in ? BypassState::On : BypassState::Off;
        rampIndex = -1;
        std::fill(dry + run, dry + count, dryGain);
        std::fill(wet + run, wet + count, wetGain);
    }

    // The gains for the next sample, then one step.
    forcedinline void next(float& dry, float& wet) noexcept
    {
        dry = dryGain;
        wet = wetGain;
        advance();
    }

    forcedinline void advance() noexcept
    {
        if (state == BypassState::FadingIn)
        {
            if (wetGain < 1.0f)
            {
                dryGain = dryGain - step;
                wetGain = step + wetGain;
            }
            else
            {
                dryGain = 0.0f;
                wetGain = 1.0f;
                state = BypassState::On;
            }
        }
        else if (state == BypassState::FadingOut)
        {
            if (dryGain < 1.0f)
            {
                dryGain = dryGain + step;
                wetGain = wetGain - step;
            }
            else
            {
                wetGain = 0.0f;
                dryGain = 1.0f;
                state = BypassState::Off;
            }
        }
    }
};
