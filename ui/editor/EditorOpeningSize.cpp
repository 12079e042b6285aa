#include "ui/editor/EditorOpeningSize.h"

#include "ui/editor/EditorSizeLimits.h"

juce::Point<int> EditorOpeningSize::forScale(const EditorScale& scale, int defaultWidth, int defaultHeight)
{
    // The settings file limits its sizes already; a default of nothing would divide by zero.
    const juce::Point<int> defaultSize{juce::jmax(1, defaultWidth), juce::jmax(1, defaultHeight)};
    return scale.isKnown() ? forKnownScale(scale.load(), defaultSize.x, defaultSize.y) : defaultSize;
}

juce::Point<int> EditorOpeningSize::forKnownScale(float scale, int defaultWidth, int defaultHeight)
{
    using Limits = Zemvia::EditorSizeLimits;
    if (!(scale >= smallestUsableScale))
        return {juce::jmax(1, defaultWidth), juce::jmax(1, defaultHeight)};

    // The base size times the scale, not the user's default: a default other than scale 1 would
    // otherwise grow the editor at every opening. Limited before the products are made whole
    // numbers, so no scale can overflow them; rounded, so that width / 530 gives back the width.
    const auto base = [](int size) { return static_cast<float>(size); };
    const float smallest = juce::jmax(base(Limits::minimumWidth) / base(Limits::defaultWidth),
                                      base(Limits::minimumHeight) / base(Limits::defaultHeight));
    const float largest = juce::jmin(base(Limits::maximumWidth) / base(Limits::defaultWidth),
                                     base(Limits::maximumHeight) / base(Limits::defaultHeight));
    const float limited = juce::jlimit(smallest, largest, scale);
    return {juce::roundToInt(base(Limits::defaultWidth) * limited),
            juce::roundToInt(base(Limits::defaultHeight) * limited)};
}
