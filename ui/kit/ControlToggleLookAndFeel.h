#pragma once

#include "ui/kit/LookAndFeel.h"

namespace Zemvia::Control
{
// The text toggle's look: no background, the text centred between two 8-pixel margins and an
// underline below it that turns orange while the toggle is on. The text itself brightens under
// the mouse and dims while pressed, whatever the toggle state.
class ToggleLookAndFeel : public Zemvia::LookAndFeel
{
public:
    ToggleLookAndFeel() = default;

    // Open Sans SemiBold 15 whatever the button's height.
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    static constexpr int verticalMargin = 8;
    static constexpr int underlineHeight = 2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ToggleLookAndFeel)
};
} // namespace Zemvia::Control
