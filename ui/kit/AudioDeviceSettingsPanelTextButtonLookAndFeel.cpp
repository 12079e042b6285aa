/*
 * Gives the panel's text buttons a translucent grey body, the kit's text font and a rounded fill
 * whose colour follows focus, enabled state, pressing and hover. The colour is built in this
 * order: saturation by keyboard focus, alpha by enabled state, a contrast step when down or
 * highlighted, then brightening on mouse-over, which adds to the press shade.
 */
#include "ui/kit/AudioDeviceSettingsPanel.h"

#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia
{
namespace
{
constexpr float bodyAlpha = 0.2f;
constexpr float cornerSize = 4.0f;
constexpr float focusedSaturation = 1.3f;
constexpr float unfocusedSaturation = 0.9f;
constexpr float disabledAlpha = 0.5f;
constexpr float downContrast = 0.2f;
constexpr float highlightContrast = 0.05f;
constexpr float mouseOverBrightening = 0.4f;
} // namespace

using TextButtonLookAndFeel = AudioDeviceSettingsPanel::TextButtonLookAndFeel;

TextButtonLookAndFeel::TextButtonLookAndFeel()
{
    setColour(juce::TextButton::buttonColourId, paletteGrey.withAlpha(bodyAlpha));
}

juce::Font TextButtonLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return getTextFont();
}

void TextButtonLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                 const juce::Colour& backgroundColour,
                                                 bool shouldDrawButtonAsHighlighted,
                                                 bool shouldDrawButtonAsDown)
{
    // The half-pixel inset keeps the antialiased edge inside the button's bounds.
    const auto bounds = button.getLocalBounds().toFloat().reduced(0.5f);

    auto colour =
        backgroundColour
            .withMultipliedSaturation(button.hasKeyboardFocus(true) ? focusedSaturation : unfocusedSaturation)
            .withMultipliedAlpha(button.isEnabled() ? 1.0f : disabledAlpha);
    // Down takes precedence over highlighted; contrasting moves the colour towards black or white,
    // whichever is further from its brightness.
    if (shouldDrawButtonAsDown)
        colour = colour.contrasting(downContrast);
    else if (shouldDrawButtonAsHighlighted)
        colour = colour.contrasting(highlightContrast);
    if (button.isMouseOver())
        colour = colour.brighter(mouseOverBrightening);
    g.setColour(colour);

    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();
    if (!(left || right || top || bottom))
    {
        g.fillRoundedRectangle(bounds, cornerSize);
        return;
    }

    // Square corners wherever the button meets a neighbour.
    juce::Path body;
    // A corner stays round only if neither side meeting at it is connected; a button connected on
    // its left keeps only its top-right and bottom-right corners round.
    body.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize,
                             cornerSize, !(left || top), !(right || top), !(left || bottom),
                             !(right || bottom));
    g.fillPath(body);
}
} // namespace Zemvia
