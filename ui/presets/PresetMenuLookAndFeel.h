#pragma once

#include "ui/kit/LookAndFeel.h"

namespace Zemvia::Fondrel::Menu
{
// The look of the preset menu's popup, which is the kit's own. It also draws a compact combo
// box, a selector labelled "IN", "OS" or "FXQL" by its mode, for panels that use this look on a
// combo box; the preset menu sets it only on its popup menu.
class LookAndFeel : public Zemvia::LookAndFeel
{
public:
    LookAndFeel() = default;

    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;

    // The label by mode: 0 "IN", 1 "OS", 2 "FXQL"; empty for any other mode.
    static juce::String selectorLabel(int mode);

    int selectorMode = 0;
    // A lit selector draws its label in white, an unlit one in the palette's grey.
    bool selectorActive = false;

private:
    static int labelWidth(int height) { return height * 2; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LookAndFeel)
};
} // namespace Zemvia::Fondrel::Menu
