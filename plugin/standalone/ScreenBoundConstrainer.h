#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Zemvia::Fondrel
{
// The editor's own size rules (limits and aspect ratio) with one more: a resize never makes the
// editor larger than the room it has on the screen, so the window around it, which follows
// the editor, stays on the screen too. The room is asked for at each resize: it depends on where
// the window is.
class ScreenBoundConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    // room: the largest size the editor may take now, or nothing (0 x 0) for no limit.
    ScreenBoundConstrainer(const juce::ComponentBoundsConstrainer& editorRules,
                           std::function<juce::Point<int>()> room);

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                     bool isStretchingBottom, bool isStretchingRight) override;

private:
    const int largestWidth, largestHeight;
    std::function<juce::Point<int>()> roomOnScreen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScreenBoundConstrainer)
};
} // namespace Zemvia::Fondrel
