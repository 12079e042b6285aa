/*
 * Draws the channel buttons as single-line centred text with no background.
 */
#include "ui/panels/PageLookAndFeel.h"

#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia
{
void PageLookAndFeel::drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void PageLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont(getTextButtonFont(button, button.getHeight()));

    // Hover is checked first, so a lit button under the mouse turns grey rather than white.
    if (button.isMouseOver())
        g.setColour(paletteGrey);
    else
        g.setColour(button.getToggleState() ? juce::Colours::white : paletteGrey.darker(0.5f));

    g.drawFittedText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}
} // namespace Zemvia
