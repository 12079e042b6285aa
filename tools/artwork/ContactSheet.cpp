/*
 * Composes one review picture from the generated images. The left column holds the composed editor
 * at full size above the bare background. The right column holds the editor at half size, the
 * footswitch frames each laid over the patch of background they cover, the handle, and the logo
 * frames in a grid. composeEditor builds the composed editor once, and frameOf cuts single frames
 * out of the vertical film strips for both.
 */
#include "ContactSheet.h"

#include "ArtworkLayout.h"
#include "ArtworkMaterials.h"

namespace
{
namespace L = ArtworkLayout;

constexpr int margin = 40;
constexpr int captionHeight = 40;
constexpr int logoColumns = 8;
// Each logo frame gets a cell of this size and is drawn inset by 4 pixels inside it.
constexpr int logoCell = 144; // the size the About box shows the logo at
// Slider values from 0 to 1, one per track. composeEditor indexes this by track, so it must hold
// at least as many entries as L::trackLefts.
constexpr std::array<float, 7> handleValues{0.5f, 0.8f, 0.25f, 1.0f, 0.0f, 0.62f, 0.7f};
} // namespace

juce::Image ContactSheet::composeEditor(const Images& images)
{
    auto editor = images.background.createCopy();
    juce::Graphics g(editor);
    // Frame 2 of the strip is the lit, unpressed switch, matching the "footswitch on" caption.
    g.drawImageAt(frameOf(images.footswitch, L::footswitchFrameHeight, 2), L::footswitchLeft,
                  L::footswitchTop);
    for (size_t i = 0; i < L::trackLefts.size(); ++i)
    {
        // Value 1 puts the handle at the top of its travel and value 0 at the bottom. For example,
        // 0.25 gives y = 0.75 × handleTravel, rounded.
        const int y = juce::roundToInt((1.0f - handleValues[i]) * (float)L::handleTravel);
        g.drawImageAt(images.handle, L::trackLefts[i], L::trackTop + y);
    }
    return editor;
}

juce::Image ContactSheet::render(const ArtworkFonts& fonts, const Images& images)
{
    // The right column starts one margin after the full-size editor. The sheet's height allows for
    // the left column's two captioned images, each followed by a margin.
    const int rightColumn = margin + L::width + margin;
    const int width = rightColumn + logoColumns * logoCell + margin;
    const int height = margin + 2 * (captionHeight + L::height + margin);

    auto sheet = ArtworkMaterials::makeImage(juce::Image::RGB, width, height);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff0e0e0f));

    // Composed once and reused for both the full-size and the half-size view.
    const auto editor = composeEditor(images);
    int y = margin;
    drawCaption(g, fonts, "Editor as shown (footswitch on)", margin, y);
    g.drawImageAt(editor, margin, y + captionHeight);
    y += captionHeight + L::height + margin;
    drawCaption(g, fonts, "Background", margin, y);
    g.drawImageAt(images.background, margin, y + captionHeight);

    y = margin;
    drawCaption(g, fonts, "At half size, as at scale 1", rightColumn, y);
    // drawImage into a rectangle scales the editor to fit, here to half its width and height.
    g.drawImage(editor,
                juce::Rectangle<int>(rightColumn, y + captionHeight, L::width / 2, L::height / 2).toFloat());
    y += captionHeight + L::height / 2 + margin;

    drawCaption(g, fonts, "Footswitch: off, off pressed, on, on pressed", rightColumn, y);
    for (int frame = 0; frame < L::footswitchFrames; ++frame)
    {
        const int x = rightColumn + frame * (L::footswitchFrameWidth + 10);
        const juce::Rectangle<int> cell(x, y + captionHeight, L::footswitchFrameWidth,
                                        L::footswitchFrameHeight);
        // The strip frames are transparent, so each is drawn over the piece of background at the
        // switch's editor position, as it would look in the editor.
        g.drawImageAt(
            images.background.getClippedImage(cell.withPosition(L::footswitchLeft, L::footswitchTop)),
            cell.getX(), cell.getY());
        g.drawImageAt(frameOf(images.footswitch, L::footswitchFrameHeight, frame), cell.getX(), cell.getY());
    }
    // The handle sits in the slot after the fourth frame, with the same 10-pixel spacing as the
    // frames.
    g.drawImageAt(images.handle, rightColumn + 4 * (L::footswitchFrameWidth + 10), y + captionHeight);
    y += captionHeight + L::footswitchFrameHeight + margin;

    drawCaption(g, fonts, "Logo frames 0 to 36 at 144 x 144", rightColumn, y);
    for (int frame = 0; frame < L::logoFrames; ++frame)
    {
        // Frames fill rows of logoColumns from left to right. For example, frame 10 goes to column
        // 2 of row 1.
        const juce::Rectangle<int> cell(rightColumn + (frame % logoColumns) * logoCell,
                                        y + captionHeight + (frame / logoColumns) * logoCell, logoCell,
                                        logoCell);
        // Reducing by 4 leaves a gap between cells, and the frame is scaled down to the 136 × 136
        // that remains.
        g.drawImage(frameOf(images.logoStrip, L::logoFrameSize, frame), cell.reduced(4).toFloat());
    }
    return sheet;
}

void ContactSheet::drawCaption(juce::Graphics& g, const ArtworkFonts& fonts, const juce::String& text, int x,
                               int y)
{
    g.setColour(juce::Colour(0xffa5a4a4));
    g.setFont(fonts.semiBold(26.0f));
    // The text box is captionHeight − 8 tall and bottom-aligned, so the text ends 8 pixels above
    // the image drawn under it.
    g.drawText(text, x, y, 1200, captionHeight - 8, juce::Justification::bottomLeft, false);
}

juce::Image ContactSheet::frameOf(const juce::Image& strip, int frameHeight, int frame)
{
    // Frame n starts n × frameHeight pixels down the strip. For example, frame 2 of the footswitch
    // starts two frame heights down.
    return strip.getClippedImage({0, frame * frameHeight, strip.getWidth(), frameHeight});
}
