#include "ui/editor/EditorOpeningSize.h"

#include "ui/editor/EditorSizeLimits.h"

juce::Point<int> EditorOpeningSize::forScale(const EditorScale& scale, int defaultWidth, int defaultHeight)
{
    if (const float shown = scale.load(); scale.isKnown() && shown >= smallestUsableScale)
        return atScale(shown);
    // The settings file limits its sizes already; never less than a pixel, whatever comes in.
    return {juce::jmax(1, defaultWidth), juce::jmax(1, defaultHeight)};
}

juce::Point<int> EditorOpeningSize::atScale(float scale)
{
    // The size at scale 1 times the scale, not the user's default size: a default other than
    // scale 1 would otherwise grow the editor at every opening. Limited before the products are
    // made whole numbers, so no scale can overflow them; rounded, so that the width a scale was
    // taken from comes back.
    using Limits = Zemvia::EditorSizeLimits;
    const auto size = [](int pixels) { return static_cast<float>(pixels); };
    const float smallest = juce::jmax(size(Limits::minimumWidth) / size(Limits::defaultWidth),
                                      size(Limits::minimumHeight) / size(Limits::defaultHeight));
    const float largest = juce::jmin(size(Limits::maximumWidth) / size(Limits::defaultWidth),
                                     size(Limits::maximumHeight) / size(Limits::defaultHeight));
    const float limited = juce::jlimit(smallest, largest, scale);
    return {juce::roundToInt(size(Limits::defaultWidth) * limited),
            juce::roundToInt(size(Limits::defaultHeight) * limited)};
}
