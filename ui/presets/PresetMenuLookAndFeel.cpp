/*
 * Draws the compact selector combo box: a rounded fill in the box's background colour with a faint
 * grey outline, the mode's label centred in a left strip twice the box's height wide, and the
 * box's text label placed right of that strip.
 */
#include "ui/presets/PresetMenuLookAndFeel.h"

#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia::Fondrel::Menu
{
void LookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                               juce::ComboBox& box)
{
    const auto bounds = juce::Rectangle<int>(width, height).toFloat().reduced(0.5f);
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(bounds, 3.0f);
    g.setColour(paletteGreyFaint);
    g.drawRoundedRectangle(bounds, 3.0f, 1.0f);

    g.setFont(getTextFont());
    g.setColour(selectorActive ? juce::Colours::white : paletteGrey);
    g.drawText(selectorLabel(selectorMode), 0, 0, labelWidth(height), height, juce::Justification::centred,
               false);
}

void LookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    const int left = labelWidth(box.getHeight());
    // jmax keeps the label from a negative size; e.g. height 20 gives a 40-pixel strip, so a
    // 50-wide box leaves an 8-wide label.
    label.setBounds(left, 1, juce::jmax(0, box.getWidth() - left - 2), juce::jmax(0, box.getHeight() - 2));
    label.setFont(getComboBoxFont(box));
}

juce::String LookAndFeel::selectorLabel(int mode)
{
    static const juce::StringArray labels{"IN", "OS", "FXQL"};
    return labels[mode];
}
} // namespace Zemvia::Fondrel::Menu
