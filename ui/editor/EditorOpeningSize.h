#pragma once

#include "processor/EditorScale.h"

#include <juce_graphics/juce_graphics.h>

// The size the editor asks for when it opens. An instance that has shown its editor before, or
// was restored from a host state or a saved plug-in state, knows its scale: the editor comes
// back at the size it was last shown at, limited to the sizes the editor offers. A new instance
// knows none and opens at the user's default size from the settings file. The scale comes from
// outside and may be anything: below 0.5 (or not a number) it counts as none.
struct EditorOpeningSize
{
    static constexpr float smallestUsableScale = 0.5f;

    static juce::Point<int> forScale(const EditorScale& scale, int defaultWidth, int defaultHeight);
    // The size a window of this scale has, within the editor's limits.
    static juce::Point<int> atScale(float scale);
};
