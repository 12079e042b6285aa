#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia
{
// The kit's look: the framework's dark scheme recoloured with the kit's palette, text-only
// buttons, flat combo boxes, its own popup-menu items, a six-square resizer grip, a shadowed
// call-out box and Open Sans everywhere text is drawn. Every look-and-feel of the editor, its
// panels and widgets derives from it.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();

    // Open Sans SemiBold 14, slightly spaced: labels, menus, combo boxes and value popups.
    static juce::Font getTextFont();
    // Open Sans Bold 17: text buttons.
    static juce::Font getButtonFont();

    std::unique_ptr<juce::DropShadower> createDropShadowerForComponent(juce::Component&) override;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool, bool) override;

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;

    juce::Font getLabelFont(juce::Label&) override;

    juce::Font getSliderPopupFont(juce::Slider&) override;
    int getSliderPopupPlacement(juce::Slider&) override;

    void drawCornerResizer(juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    void drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                  juce::Image& cachedImage) override;

    // true: the resizer grip is drawn in the palette's grey, false: in black.
    bool lightResizerColours = true;

private:
    void applyColourScheme();
    void drawPopupMenuSeparator(juce::Graphics&, const juce::Rectangle<int>& area);
    static juce::Path createResizerGrip(float w, float h);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LookAndFeel)
};
} // namespace Zemvia
