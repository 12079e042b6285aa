#pragma once

#include "Cavindel.h"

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
