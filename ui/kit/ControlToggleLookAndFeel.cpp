/*
 * Draws the text toggle in two passes. The underline is painted first in the toggle-state colour.
 * The font and a separate hover or press colour are then set for the label, so the underline
 * reports the toggle state and the text reports the mouse.
 */
#include "ui/kit/ControlToggleLookAndFeel.h"

#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia::Control
{
juce::Font ToggleLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return fontFromTypeface(openSansSemiBoldTypeface(), 15.0f).withExtraKerningFactor(0.01f);
}

void ToggleLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    // With a 30-pixel button the area runs from y 8 to 22, 14 high. A button shorter than 16
    // pixels gets a zero-height area instead of a negative one.
    auto area = bounds.withTrimmedTop(verticalMargin)
                    .withHeight(juce::jmax(bounds.getHeight() - 2 * verticalMargin, 0));

    g.setColour(button.getToggleState() ? paletteOrange : paletteGrey.darker(1.0f));
    auto underline = area.removeFromBottom(juce::jmin(underlineHeight, area.getHeight()));
    // Insets the underline one pixel at each side; a width under 2 clamps to zero.
    underline = underline.withTrimmedLeft(1).withWidth(juce::jmax(underline.getWidth() - 2, 0));
    g.fillRoundedRectangle(underline.toFloat(), 0.1f);

    g.setFont(getTextButtonFont(button, button.getHeight()));

    if (button.isMouseOver())
        g.setColour(button.isMouseButtonDown() ? paletteGrey.darker(0.5f) : juce::Colours::white);
    else
        g.setColour(paletteGrey);

    g.drawText(button.getButtonText(), area, juce::Justification::centred, true);
}
} // namespace Zemvia::Control
