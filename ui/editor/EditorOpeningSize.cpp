#include "ui/editor/EditorOpeningSize.h"

#include "ui/editor/EditorSizeLimits.h"

#include <cmath>

juce::Point<int> EditorOpeningSize::forStoredScale(float storedScale, int defaultWidth, int defaultHeight)
{
    using Limits = Zemvia::EditorSizeLimits;
    // The settings file limits its sizes already; a default of nothing would divide by zero.
    const int w = juce::jmax(1, defaultWidth);
    const int h = juce::jmax(1, defaultHeight);

    if (!(storedScale >= smallestUsableScale))
        return {w, h};

    // Limited before the products are made whole numbers, so no scale can overflow them.
    const float largest = juce::jmin(static_cast<float>(Limits::maximumWidth) / static_cast<float>(w),
                                     static_cast<float>(Limits::maximumHeight) / static_cast<float>(h));
    const float scale = juce::jmin(storedScale, juce::jmax(largest, smallestUsableScale));
    return {static_cast<int>(static_cast<float>(w) * scale), static_cast<int>(static_cast<float>(h) * scale)};
}
