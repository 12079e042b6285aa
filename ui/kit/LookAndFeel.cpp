/*
 * Implements the kit's base look-and-feel. The constructor recolours framework colour IDs once,
 * and every font getter returns getTextFont or getButtonFont. The draw overrides replace how
 * buttons, menus, combo boxes, the resizer and call-out boxes are painted. drawPopupMenuItem hands
 * separators to drawPopupMenuSeparator, and drawCornerResizer builds its shape with
 * createResizerGrip, reading the public lightResizerColours flag on every paint. Button
 * backgrounds are left undrawn and no drop shadowers are created, so buttons show only text and
 * components asking for a shadow get none.
 */
#include "ui/kit/LookAndFeel.h"

#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia
{
namespace
{
// The corner radius of each grip square, before resizerScale is applied.
constexpr float resizerCornerSize = 1.0f;
// After layout, the whole grip is scaled to 80% about the origin, which pulls it toward the
// top-left of its area.
constexpr float resizerScale = 0.8f;
} // namespace

LookAndFeel::LookAndFeel()
{
    applyColourScheme();
}

void LookAndFeel::applyColourScheme()
{
    namespace Colours = juce::Colours;
    // Alpha 0, used to hide outlines, focus rings and text-box backgrounds.
    const juce::Colour transparent{0x00000000};

    setColour(juce::ComboBox::backgroundColourId, Colours::black.brighter(0.2f));
    setColour(juce::ComboBox::textColourId, paletteGrey.brighter(1.0f));
    setColour(juce::PopupMenu::backgroundColourId, paletteBlackLifted);
    setColour(juce::PopupMenu::textColourId, paletteGrey);
    setColour(juce::PopupMenu::highlightedTextColourId, Colours::white);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, paletteGreyFaint);
    setColour(juce::TextButton::textColourOffId, paletteGrey);
    setColour(juce::DrawableButton::backgroundOnColourId, transparent);
    setColour(juce::Label::textColourId, paletteGrey);
    setColour(juce::Label::backgroundWhenEditingColourId, paletteGreyFaint);
    setColour(juce::TextEditor::highlightedTextColourId, Colours::white);
    setColour(juce::TextEditor::focusedOutlineColourId, transparent);
    setColour(juce::TextEditor::highlightColourId, paletteGrey.withAlpha(0.5f));
    setColour(juce::Slider::textBoxBackgroundColourId, transparent);
    setColour(juce::Slider::textBoxHighlightColourId, paletteGrey.withAlpha(0.5f));
    setColour(juce::Slider::textBoxOutlineColourId, transparent);
    setColour(juce::Slider::textBoxTextColourId, paletteGrey);
    setColour(juce::Slider::thumbColourId, paletteGrey);
    setColour(juce::Slider::backgroundColourId, paletteGrey.withAlpha(0.15f));
    setColour(juce::Slider::trackColourId, paletteGrey.withAlpha(0.5f));
    setColour(juce::BubbleComponent::backgroundColourId, paletteBlack);
    setColour(juce::BubbleComponent::outlineColourId, paletteBlack2);
    setColour(juce::TooltipWindow::textColourId, paletteGrey.brighter(0.5f));
    setColour(juce::CaretComponent::caretColourId, Colours::white);
    setColour(juce::ListBox::backgroundColourId, Colours::black.brighter(0.15f).withAlpha(0.666f));
    setColour(juce::ListBox::outlineColourId, Colours::black);
}

juce::Font LookAndFeel::getTextFont()
{
    // Static, so other code can ask for the kit's text font without an instance; the menu, combo
    // box, label and slider popup fonts all return this.
    return fontFromTypeface(openSansSemiBoldTypeface(), 14.0f).withExtraKerningFactor(0.05f);
}

juce::Font LookAndFeel::getButtonFont()
{
    return fontFromTypeface(openSansBoldTypeface(), 17.0f);
}

std::unique_ptr<juce::DropShadower> LookAndFeel::createDropShadowerForComponent(juce::Component&)
{
    // Null means no drop shadower, so components that ask for one get no shadow.
    return nullptr;
}

// Empty: text buttons have no background or border, only what drawButtonText paints.
void LookAndFeel::drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

juce::Font LookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return getButtonFont();
}

void LookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont(button, button.getHeight());
    g.setFont(font);

    // Hover always wins with white, whatever the toggle or enabled state. Otherwise the toggle
    // state picks the on or off colour, and a disabled button gets half alpha.
    if (button.isMouseOver())
        g.setColour(juce::Colours::white);
    else
        g.setColour(button
                        .findColour(button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId)
                        .withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f));

    // Example: a 100 x 30 button with a 17-high font gives yIndent min(4, 9) = 4, cornerSize 15
    // and fontHeight 10. Each side indent is then min(10, 2 + 7) = 9, or 5 when connected on that
    // side, so the text is 82 wide.
    const int yIndent = juce::jmin(4, button.proportionOfHeight(0.3f));
    const int cornerSize = juce::jmin(button.getWidth(), button.getHeight()) / 2;
    const int fontHeight = juce::roundToInt(font.getHeight() * 0.6f);
    const int leftIndent = juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin(fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // Buttons so narrow that the indents leave no width draw no text; otherwise the text may wrap
    // onto two lines.
    if (textWidth > 0)
        g.drawFittedText(button.getButtonText(), leftIndent, yIndent, textWidth,
                         button.getHeight() - yIndent * 2, juce::Justification::centred, 2);
}

void LookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    // A solid fill, then a 1-pixel black border at 20% alpha along the inside edge.
    g.setColour(findColour(juce::PopupMenu::backgroundColourId));
    g.fillRect(0, 0, width, height);
    g.setColour(juce::Colours::black.withAlpha(0.2f));
    g.drawRect(0, 0, width, height, 1);
}

void LookAndFeel::drawPopupMenuSeparator(juce::Graphics& g, const juce::Rectangle<int>& area)
{
    auto r = area.reduced(5, 0);
    // Insets 5 pixels at each side and puts the 1-pixel line halfway down: a 9-high area drops
    // round(4.0) = 4 rows, so the line is row 4.
    r.removeFromTop(juce::roundToInt(static_cast<float>(r.getHeight()) * 0.5f - 0.5f));
    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha(0.3f));
    g.fillRect(r.removeFromTop(1));
}

void LookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                    bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                    const juce::String& text, const juce::String& shortcutKeyText,
                                    const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Separators use the whole area, and nothing else is drawn for them.
    if (isSeparator)
    {
        drawPopupMenuSeparator(g, area);
        return;
    }

    // An item's own colour overrides the menu text colour, except when the item is highlighted.
    const auto baseColour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    auto r = area.reduced(1);

    // Inactive items ignore highlighting: they get no highlight fill and half-alpha text.
    if (!isActive)
    {
        g.setColour(baseColour.withMultipliedAlpha(0.5f));
    }
    else if (isHighlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(r);
        g.setColour(findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour(baseColour);
    }

    // Side padding of a twentieth of the item's width, capped at 5 pixels.
    r.reduce(juce::jmin(5, area.getWidth() / 20), 0);

    const auto font = getPopupMenuFont();
    g.setFont(font);

    // A column one font height wide is always reserved on the left, so text lines up whether or
    // not an item has an icon or tick.
    const auto iconArea = r.removeFromLeft(juce::roundToInt(font.getHeight()));

    if (icon != nullptr)
    {
        icon->drawWithin(g, iconArea.toFloat(),
                         juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
        // An icon adds a further half font height of space before the text; a tick does not.
        r.removeFromLeft(juce::roundToInt(font.getHeight() * 0.5f));
    }
    else if (isTicked)
    {
        juce::Path tick;
        const auto height = static_cast<float>(r.getHeight());
        // A three-sided polygon with radius 20% of the row height, rotated by -0.5 radians, filled
        // in the current text colour.
        tick.addPolygon({0.75f * static_cast<float>(iconArea.getWidth()), 0.55f * height}, 3, 0.2f * height,
                        -0.5f);
        g.fillPath(tick);
    }

    if (hasSubMenu)
    {
        // An open chevron 0.6 of the font ascent tall, placed at the left of a strip that tall cut
        // from the right edge, pointing right.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = static_cast<float>(r.removeFromRight(static_cast<int>(arrowH)).getX());
        const auto halfH = static_cast<float>(r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath(x, halfH - arrowH * 0.5f);
        arrow.lineTo(x + arrowH * 0.6f, halfH);
        arrow.lineTo(x, halfH + arrowH * 0.5f);
        g.strokePath(arrow, juce::PathStrokeType(2.0f));
    }

    // The shortcut shares this rectangle with the item text, drawn right-aligned over the same
    // area.
    r.removeFromRight(3);
    g.drawFittedText(text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        // The shortcut is drawn at 75% of the font height and 95% of its width.
        shortcutFont.setHeight(font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale(0.95f);
        g.setFont(shortcutFont);
        g.drawText(shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return getTextFont();
}

void LookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                               juce::ComboBox& box)
{
    // Only a flat fill: no arrow, border or pressed state is drawn.
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRect(0, 0, width, height);
}

juce::Font LookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return getTextFont();
}

juce::Font LookAndFeel::getLabelFont(juce::Label&)
{
    return getTextFont();
}

juce::Font LookAndFeel::getSliderPopupFont(juce::Slider&)
{
    return getTextFont();
}

int LookAndFeel::getSliderPopupPlacement(juce::Slider&)
{
    // Allows the value bubble above or below the slider; the framework picks the side that fits.
    return juce::BubbleComponent::above | juce::BubbleComponent::below;
}

juce::Path LookAndFeel::createResizerGrip(float w, float h)
{
    // Three squares and two gaps of goldenRatio fill the height. The right column then takes three
    // squares and the bottom row two, since the corner square belongs to the column.
    const float cell = (h - 2.0f * goldenRatio) / 3.0f;
    const float gap = goldenRatio;

    juce::Rectangle<float> area{0.0f, 0.0f, w, h};
    auto rightColumn = area.removeFromRight(juce::jmin(w, cell));
    auto bottomRow = area.removeFromBottom(juce::jmin(h, cell));

    // Down the right column: square, gap, square, gap, square (the corner). Along the bottom
    // row: square, gap, square, gap; the corner square already belongs to the column.
    juce::Path grip;
    for (int i = 0; i < 5; ++i)
    {
        if (i % 2 == 0)
            grip.addRoundedRectangle(rightColumn.removeFromTop(juce::jmin(rightColumn.getHeight(), cell)),
                                     resizerCornerSize);
        if (i == 0 || i == 2)
            grip.addRoundedRectangle(bottomRow.removeFromLeft(juce::jmin(bottomRow.getWidth(), cell)),
                                     resizerCornerSize);
        if (i % 2 == 1)
            rightColumn.removeFromTop(gap);
        if (i % 2 == 1 || i == 4)
            bottomRow.removeFromLeft(gap);
    }

    // Removing one gap from the remaining top-left area puts the sixth square diagonally inside
    // the L, touching neither arm.
    area.removeFromRight(gap);
    area.removeFromBottom(gap);
    const auto middleWidth = juce::jmin(area.getWidth(), cell);
    const auto middleHeight = juce::jmin(area.getHeight(), cell);
    grip.addRoundedRectangle(area.getRight() - middleWidth, area.getBottom() - middleHeight, middleWidth,
                             middleHeight, resizerCornerSize);

    grip.applyTransform(juce::AffineTransform::scale(resizerScale));
    return grip;
}

void LookAndFeel::drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // Dragging always shows paletteOrange. Otherwise hover gives the full grey or black, chosen by
    // lightResizerColours, and the idle state gives 30% alpha of it.
    const auto family = lightResizerColours ? paletteGrey : juce::Colours::black;
    if (isMouseDragging)
        g.setColour(paletteOrange);
    else
        g.setColour(isMouseOver ? family : family.withAlpha(0.3f));

    g.fillPath(createResizerGrip(static_cast<float>(w), static_cast<float>(h)));
}

void LookAndFeel::drawCallOutBoxBackground(juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                           juce::Image& cachedImage)
{
    // The shadow is rendered once; the framework keeps the image with the box.
    if (cachedImage.isNull())
    {
        // Sized to the whole box and cleared to transparent, so the shadow can be drawn at 0,0 on
        // every paint.
        cachedImage = juce::Image(juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics(cachedImage);
        // A shadow with radius 8, shifted 2 pixels down, following the box outline path.
        juce::DropShadow(paletteBlack2, 8, {0, 2}).drawForPath(shadowGraphics, path);
    }

    g.drawImageAt(cachedImage, 0, 0);

    // The body uses the popup-menu background, so call-outs match menus; a 1-pixel paletteBlack2
    // outline is then stroked over the fill.
    g.setColour(box.findColour(juce::PopupMenu::backgroundColourId));
    g.fillPath(path);

    g.setColour(paletteBlack2);
    g.strokePath(path, juce::PathStrokeType(1.0f));
}
} // namespace Zemvia
