// The kit's look-and-feel: its colours, its fonts, and what its drawing rules put on screen.
#include "PaintedPixels.h"

#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/kit/LookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using PaintedPixels::near;

TEST(LookAndFeelColours, SchemeUsesThePalette)
{
    // Lists each colour id the look-and-feel sets with its exact ARGB value. Several translucent
    // entries reuse the text grey a5a4a4 at a lower alpha.
    const struct
    {
        int id;
        const char* name;
        juce::uint32 argb;
    } cases[] = {
        {juce::ComboBox::backgroundColourId, "combo background", 0xff2a2a2a},
        {juce::ComboBox::textColourId, "combo text", 0xffd2d1d1},
        {juce::PopupMenu::backgroundColourId, "menu background", 0xff171717},
        {juce::PopupMenu::textColourId, "menu text", 0xffa5a4a4},
        {juce::PopupMenu::highlightedTextColourId, "menu highlighted text", 0xffffffff},
        {juce::PopupMenu::highlightedBackgroundColourId, "menu highlight", 0x1aa5a4a4},
        {juce::TextButton::textColourOffId, "button text", 0xffa5a4a4},
        {juce::DrawableButton::backgroundOnColourId, "image button on", 0x00000000},
        {juce::Label::textColourId, "label text", 0xffa5a4a4},
        {juce::Label::backgroundWhenEditingColourId, "label editing", 0x1aa5a4a4},
        {juce::TextEditor::highlightedTextColourId, "editor highlighted text", 0xffffffff},
        {juce::TextEditor::focusedOutlineColourId, "editor focus outline", 0x00000000},
        {juce::TextEditor::highlightColourId, "editor highlight", 0x80a5a4a4},
        {juce::Slider::textBoxBackgroundColourId, "slider box background", 0x00000000},
        {juce::Slider::textBoxHighlightColourId, "slider box highlight", 0x80a5a4a4},
        {juce::Slider::textBoxOutlineColourId, "slider box outline", 0x00000000},
        {juce::Slider::textBoxTextColourId, "slider box text", 0xffa5a4a4},
        {juce::Slider::thumbColourId, "slider thumb", 0xffa5a4a4},
        {juce::Slider::backgroundColourId, "slider background", 0x26a5a4a4},
        {juce::Slider::trackColourId, "slider track", 0x80a5a4a4},
        {juce::BubbleComponent::backgroundColourId, "bubble background", 0xff000000},
        {juce::BubbleComponent::outlineColourId, "bubble outline", 0xff000000},
        {juce::TooltipWindow::textColourId, "tooltip text", 0xffc3c2c2},
        {juce::CaretComponent::caretColourId, "caret", 0xffffffff},
        {juce::ListBox::backgroundColourId, "list background", 0xaa212121},
        {juce::ListBox::outlineColourId, "list outline", 0xff000000},
    };
    // Reads the scheme straight from the look-and-feel, with no component overriding any colour.
    Zemvia::LookAndFeel laf;
    for (const auto& c : cases)
        EXPECT_EQ(laf.findColour(c.id).getARGB(), c.argb) << c.name;
}

TEST(LookAndFeelFonts, TextAndButtonFaces)
{
    Zemvia::LookAndFeel laf;
    juce::TextButton button;
    juce::Label label;
    juce::ComboBox box;
    juce::Slider slider;
    // Every face is Open Sans. Text-like parts share a 14-pixel semibold face with 0.05 extra
    // kerning. Buttons use a 17-pixel bold face that ignores the button height passed in (40
    // here).
    const struct
    {
        const char* name;
        juce::Font font;
        const char* style;
        float height;
        float kerning;
    } cases[] = {
        {"text", Zemvia::LookAndFeel::getTextFont(), "Semibold", 14.0f, 0.05f},
        {"button", Zemvia::LookAndFeel::getButtonFont(), "Bold", 17.0f, 0.0f},
        {"text button, any height", laf.getTextButtonFont(button, 40), "Bold", 17.0f, 0.0f},
        {"label", laf.getLabelFont(label), "Semibold", 14.0f, 0.05f},
        {"combo box", laf.getComboBoxFont(box), "Semibold", 14.0f, 0.05f},
        {"popup menu", laf.getPopupMenuFont(), "Semibold", 14.0f, 0.05f},
        {"value popup", laf.getSliderPopupFont(slider), "Semibold", 14.0f, 0.05f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.font.getTypefacePtr()->getName(), "Open Sans") << c.name;
        EXPECT_EQ(c.font.getTypefacePtr()->getStyle(), c.style) << c.name;
        EXPECT_FLOAT_EQ(c.font.getHeight(), c.height) << c.name;
        EXPECT_FLOAT_EQ(c.font.getExtraKerningFactor(), c.kerning) << c.name;
    }
}

// The grip's six squares sit in a staircase in the top-left 0.8 of the resizer; sampled at
// the centres of the nine cells of a 16-pixel resizer.
TEST(LookAndFeelResizer, SixSquaresInAStaircaseInTheStateColour)
{
    // Sample points one per cell, 5 pixels apart, used for both columns and rows.
    constexpr int cellCentres[] = {1, 6, 11};
    // Indexed by row and then column. The top row holds only the right square and the bottom row
    // all three, so 1 + 2 + 3 = 6 squares rise toward the top right.
    constexpr bool filled[3][3] = {{false, false, true}, {false, true, true}, {true, true, true}};
    // In light mode the grip is grey at 0.3 alpha at rest and full grey under the mouse; in dark
    // mode it is black under the mouse. Dragging turns it orange in both modes, whatever the over
    // flag says.
    const struct
    {
        const char* name;
        bool light, over, dragging;
        juce::Colour colour;
    } cases[] = {
        {"resting", true, false, false, Zemvia::paletteGrey.withAlpha(0.3f)},
        {"under the mouse", true, true, false, Zemvia::paletteGrey},
        {"dragged", true, true, true, Zemvia::paletteOrange},
        {"dark, under the mouse", false, true, false, juce::Colours::black},
        {"dark, dragged", false, false, true, Zemvia::paletteOrange},
    };
    for (const auto& c : cases)
    {
        Zemvia::LookAndFeel laf;
        laf.lightResizerColours = c.light;
        const auto image = PaintedPixels::paint(
            16, 16, [&](juce::Graphics& g) { laf.drawCornerResizer(g, 16, 16, c.over, c.dragging); });
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                const auto pixel = image.getPixelAt(cellCentres[column], cellCentres[row]);
                if (filled[row][column])
                    EXPECT_TRUE(near(pixel, c.colour)) << c.name << ": row " << row << " column " << column
                                                       << " is " << pixel.toDisplayString(true);
                else
                    EXPECT_EQ(pixel.getAlpha(), 0) << c.name << ": row " << row << " column " << column;
            }
        // The rightmost 3 columns and bottom 3 rows stay empty, since 0.8 of 16 is 12.8 and
        // nothing is drawn from 13 onward.
        EXPECT_EQ(PaintedPixels::countDrawn(image.getClippedImage({13, 0, 3, 16})), 0) << c.name;
        EXPECT_EQ(PaintedPixels::countDrawn(image.getClippedImage({0, 13, 16, 3})), 0) << c.name;
    }
}

// The separator is one row of faint text colour, halfway down (halves round to even), 5 pixels
// in from either side.
TEST(LookAndFeelPopupMenu, SeparatorIsOneFaintRow)
{
    const struct
    {
        int height;
        int row;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {6, 2}, {8, 4}, {20, 10}};
    Zemvia::LookAndFeel laf;
    for (const auto& c : cases)
    {
        const auto image =
            PaintedPixels::paint(100, c.height,
                                 [&](juce::Graphics& g)
                                 {
                                     // The first flag marks the item as a separator; no text,
                                     // shortcut, icon or text colour is passed.
                                     laf.drawPopupMenuItem(g, {0, 0, 100, c.height}, true, true, false, false,
                                                           false, {}, {}, nullptr, nullptr);
                                 });
        const auto line = image.getClippedImage({5, c.row, 90, 1});
        // Exactly 90 drawn pixels in the row and 90 in the whole image mean the line covers x 5 to
        // 94 and nothing else is drawn.
        EXPECT_EQ(PaintedPixels::countDrawn(line), 90) << "height " << c.height;
        EXPECT_TRUE(near(line.getPixelAt(45, 0), Zemvia::paletteGrey.withAlpha(0.3f)))
            << "height " << c.height;
        EXPECT_EQ(PaintedPixels::countDrawn(image), 90)
            << "height " << c.height << ": more than the row was drawn";
    }

    // A zero-height item draws nothing, even though the image has a row it could draw into.
    const auto empty = PaintedPixels::paint(100, 1,
                                            [&](juce::Graphics& g) {
                                                laf.drawPopupMenuItem(g, {0, 0, 100, 0}, true, true, false,
                                                                      false, false, {}, {}, nullptr, nullptr);
                                            });
    EXPECT_EQ(PaintedPixels::countDrawn(empty), 0);
}

// ownColour becomes the text colour pointer passed to drawPopupMenuItem, and highlightFill says
// whether the faint highlight should fill the item.
struct ItemCase
{
    const char* name;
    bool active, highlighted;
    std::optional<juce::Colour> ownColour;
    bool highlightFill;
    juce::Colour text;
};

TEST(LookAndFeelPopupMenu, ItemHighlightAndTextColours)
{
    const auto red = juce::Colour(0xffff0000);
    const auto grey = Zemvia::paletteGrey;
    // The highlight fills only active items. Inactive text takes half the alpha of its colour,
    // whether its own colour or grey. Highlighted text turns white even when the item has its own
    // colour.
    const ItemCase cases[] = {
        {"plain", true, false, {}, false, grey},
        {"highlighted", true, true, {}, true, juce::Colours::white},
        {"inactive", false, false, {}, false, grey.withMultipliedAlpha(0.5f)},
        {"inactive under the mouse", false, true, {}, false, grey.withMultipliedAlpha(0.5f)},
        {"own colour", true, false, red, false, red},
        {"own colour, inactive", false, false, red, false, red.withMultipliedAlpha(0.5f)},
        {"own colour, highlighted", true, true, red, true, juce::Colours::white},
    };
    Zemvia::LookAndFeel laf;
    for (const auto& c : cases)
    {
        // Turns the optional into the nullable pointer the draw call takes; it points into c,
        // which outlives the paint.
        const juce::Colour* own = c.ownColour ? &*c.ownColour : nullptr;
        const auto image =
            PaintedPixels::paint(200, 24,
                                 [&](juce::Graphics& g)
                                 {
                                     laf.drawPopupMenuItem(g, {0, 0, 200, 24}, false, c.active, c.highlighted,
                                                           false, false, "MMMM", {}, nullptr, own);
                                 });
        // (2, 2) lies away from the text, so it shows only the background: the highlight fill or
        // nothing.
        const auto corner = image.getPixelAt(2, 2);
        if (c.highlightFill)
            EXPECT_TRUE(near(corner, Zemvia::paletteGreyFaint))
                << c.name << ": " << corner.toDisplayString(true);
        else
            EXPECT_EQ(corner.getAlpha(), 0) << c.name;

        // The text's solid strokes, over the highlight where there is one.
        const auto expected = c.highlightFill ? Zemvia::paletteGreyFaint.overlaidWith(c.text) : c.text;
        // Starting at x 20 leaves out the icon column. solidColour takes the most opaque pixel,
        // one inside a stroke, compared with a tolerance of 4.
        EXPECT_TRUE(near(PaintedPixels::solidColour(image.getClippedImage({20, 1, 100, 22})), expected, 4))
            << c.name;
    }
}

TEST(LookAndFeelPopupMenu, TickIsATriangleInTheIconColumn)
{
    Zemvia::LookAndFeel laf;
    for (const bool ticked : {false, true})
    {
        const auto image =
            PaintedPixels::paint(200, 24,
                                 [&](juce::Graphics& g) {
                                     laf.drawPopupMenuItem(g, {0, 0, 200, 24}, false, true, false, ticked,
                                                           false, {}, {}, nullptr, nullptr);
                                 });
        // Centre (0.75 x 14, 0.55 x 22), pointing right: its widest part lies left of the centre.
        EXPECT_EQ(near(image.getPixelAt(10, 12), Zemvia::paletteGrey), ticked) << "ticked " << ticked;
        // An unticked item with no text draws nothing at all, so any ink in the ticked image is
        // the tick.
        EXPECT_EQ(PaintedPixels::countDrawn(image) > 0, ticked) << "ticked " << ticked;
    }
}

TEST(LookAndFeelPopupMenu, BackgroundWithFaintOutline)
{
    Zemvia::LookAndFeel laf;
    const auto image =
        PaintedPixels::paint(50, 40, [&](juce::Graphics& g) { laf.drawPopupMenuBackground(g, 50, 40); });
    // Both the centre and (1, 1) show the menu background, so the outline is one pixel wide.
    EXPECT_EQ(image.getPixelAt(25, 20).getARGB(), 0xff171717u);
    EXPECT_EQ(image.getPixelAt(1, 1).getARGB(), 0xff171717u);
    // The samples lie on the top-left corner and on the right, bottom and left edges, all in the
    // darker outline colour.
    for (const auto& edge : {juce::Point<int>{0, 0}, {49, 20}, {25, 39}, {0, 20}})
        EXPECT_TRUE(near(image.getPixelAt(edge.x, edge.y), juce::Colour(0xff121212)))
            << edge.toString() << ": " << image.getPixelAt(edge.x, edge.y).toDisplayString(true);
}

TEST(LookAndFeelComboBox, FlatBoxWithoutArrow)
{
    Zemvia::LookAndFeel laf;
    juce::ComboBox box;
    box.setLookAndFeel(&laf);
    box.setBounds(0, 0, 120, 24);
    const auto image = PaintedPixels::paint(box);
    box.setLookAndFeel(nullptr);
    // All 120 x 24 pixels are the box background, so no arrow, outline or text is drawn over it.
    EXPECT_EQ(PaintedPixels::count(image, [](juce::Colour c) { return c.getARGB() == 0xff2a2a2a; }),
              120 * 24);
}

struct TextButtonCase
{
    const char* name;
    int width;
    bool enabled, toggled;
    std::optional<juce::Colour> text; // nothing drawn when empty
};

TEST(LookAndFeelTextButton, TextOnlyInTheStateColour)
{
    const auto onColour = juce::Colour(0xff00ff00);
    // The 8-pixel button leaves no room inside its text indents, so nothing is drawn. A disabled
    // button halves the grey's alpha.
    const TextButtonCase cases[] = {
        {"off", 100, true, false, Zemvia::paletteGrey},
        {"on", 100, true, true, onColour},
        {"disabled", 100, false, false, Zemvia::paletteGrey.withMultipliedAlpha(0.5f)},
        {"narrower than its indents", 8, true, false, {}},
    };
    Zemvia::LookAndFeel laf;
    for (const auto& c : cases)
    {
        juce::TextButton button("OK");
        button.setLookAndFeel(&laf);
        // A distinct on-colour, so the toggled case can match only if the text uses
        // textColourOnId.
        button.setColour(juce::TextButton::textColourOnId, onColour);
        button.setBounds(0, 0, c.width, 30);
        button.setEnabled(c.enabled);
        button.setToggleState(c.toggled, juce::dontSendNotification);
        const auto image = PaintedPixels::paint(button);
        button.setLookAndFeel(nullptr);

        // (1, 1) stays clear in every case, so the button draws text only, with no background.
        EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0) << c.name << ": a background was drawn";
        if (!c.text)
            EXPECT_EQ(PaintedPixels::countDrawn(image), 0) << c.name;
        else
            EXPECT_TRUE(near(PaintedPixels::solidColour(image), *c.text, 4))
                << c.name << ": " << PaintedPixels::solidColour(image).toDisplayString(true);
    }
}

TEST(LookAndFeelCallOutBox, ShadowIsRenderedOnceAndTheBoxFilled)
{
    Zemvia::LookAndFeel laf;
    juce::Component parent, content;
    parent.setBounds(0, 0, 300, 300);
    content.setSize(60, 40);
    // Attaches the call-out box to parent, pointing at a 20-pixel area near the top centre of the
    // 300-pixel parent.
    juce::CallOutBox box(content, {140, 10, 20, 20}, &parent);
    box.setLookAndFeel(&laf);

    // The outline passed to the draw call is a fixed 60 x 40 rectangle at (20, 20), which fixes
    // where the samples below fall.
    juce::Path outline;
    outline.addRectangle(20.0f, 20.0f, 60.0f, 40.0f);
    // Starts empty. The draw call is expected to render the shadow into it on the first paint and
    // reuse it afterwards.
    juce::Image shadow;
    auto paintBox = [&]
    {
        return PaintedPixels::paint(box.getWidth(), box.getHeight(),
                                    [&](juce::Graphics& g)
                                    { laf.drawCallOutBoxBackground(box, g, outline, shadow); });
    };

    const auto first = paintBox();
    ASSERT_TRUE(shadow.isValid());
    // Keeps the shadow's pixel address. Seeing the same address after the second paint shows the
    // shadow was not rebuilt, even though the background colour changed.
    const auto* shadowPixels = juce::Image::BitmapData(shadow, juce::Image::BitmapData::readOnly).data;
    box.setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xff203040));
    const auto second = paintBox();
    EXPECT_EQ(juce::Image::BitmapData(shadow, juce::Image::BitmapData::readOnly).data, shadowPixels);

    // (50, 40) lies inside the outline: first the scheme's menu background, then the colour set on
    // the box itself.
    EXPECT_EQ(first.getPixelAt(50, 40).getARGB(), 0xff171717u);
    EXPECT_EQ(second.getPixelAt(50, 40).getARGB(), 0xff203040u) << "the box's own colour wins";
    // (50, 62) is 2 pixels below the outline's bottom edge at 60, where the shadow must show.
    EXPECT_GT(first.getPixelAt(50, 62).getAlpha(), 0) << "no shadow under the box";
    // Detaches the look-and-feel from the box before laf is destroyed.
    box.setLookAndFeel(nullptr);
}
} // namespace
