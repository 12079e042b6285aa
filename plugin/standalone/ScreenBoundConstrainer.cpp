/*
 * Copies an editor's size limits and aspect ratio into a constrainer of its own, then at each
 * check narrows the largest size to the room the callback reports before the base class clamps the
 * rectangle. The editor's maximum is kept in members of its own, since each check rewrites the
 * base limits and would otherwise lose it.
 */
#include "plugin/standalone/ScreenBoundConstrainer.h"

namespace Zemvia::Fondrel
{
ScreenBoundConstrainer::ScreenBoundConstrainer(const juce::ComponentBoundsConstrainer& editorRules,
                                               std::function<juce::Point<int>()> room)
    : largestWidth(editorRules.getMaximumWidth())
    , largestHeight(editorRules.getMaximumHeight())
    , roomOnScreen(std::move(room))
{
    setSizeLimits(editorRules.getMinimumWidth(), editorRules.getMinimumHeight(), largestWidth, largestHeight);
    setFixedAspectRatio(editorRules.getFixedAspectRatio());
}

void ScreenBoundConstrainer::checkBounds(juce::Rectangle<int>& bounds,
                                         const juce::Rectangle<int>& previousBounds,
                                         const juce::Rectangle<int>& limits, bool isStretchingTop,
                                         bool isStretchingLeft, bool isStretchingBottom,
                                         bool isStretchingRight)
{
    // Example: an editor maximum of 1600 x 1200 and a room of 1000 x 1500 give 1000 x 1200; a room
    // with a side of zero or less leaves 1600 x 1200.
    auto largest = juce::Point<int>(largestWidth, largestHeight);
    if (const auto room = roomOnScreen(); room.x > 0 && room.y > 0)
        largest = {juce::jmin(largest.x, room.x), juce::jmin(largest.y, room.y)};

    // A screen smaller than the smallest editor: the editor's smallest size wins.
    const int minimumWidth = getMinimumWidth(), minimumHeight = getMinimumHeight();
    setSizeLimits(minimumWidth, minimumHeight, juce::jmax(minimumWidth, largest.x),
                  juce::jmax(minimumHeight, largest.y));
    juce::ComponentBoundsConstrainer::checkBounds(bounds, previousBounds, limits, isStretchingTop,
                                                  isStretchingLeft, isStretchingBottom, isStretchingRight);
}
} // namespace Zemvia::Fondrel
