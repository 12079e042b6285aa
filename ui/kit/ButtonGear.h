#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Button
{
// A gear: shows or hides the settings.
class Gear : public juce::DrawableButton
{
public:
    Gear();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Gear)
};
} // namespace Zemvia::Button
