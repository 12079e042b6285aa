#pragma once

#include <juce_graphics/juce_graphics.h>

// The size the editor asks for when it opens, from the scale the host state stored and the
// default (scale 1) size from the settings file. Both come from outside and may be anything:
// a scale below 0.5 (or not a number) opens at the default size, and a scale that would make
// the window larger than the largest size is brought down to it, keeping the aspect ratio.
struct EditorOpeningSize
{
    static constexpr float smallestUsableScale = 0.5f;

    static juce::Point<int> forStoredScale(float storedScale, int defaultWidth, int defaultHeight);
};
