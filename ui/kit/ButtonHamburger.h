#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Button
{
// Three bars: opens the preset menu.
class Hamburger : public juce::DrawableButton
{
public:
    Hamburger();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Hamburger)
};
} // namespace Zemvia::Button
