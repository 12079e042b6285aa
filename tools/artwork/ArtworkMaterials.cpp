/*
 * Paint routines that draw the artwork's surfaces into a Graphics context: brushed metal, screws,
 * recessed openings, soft shadows and letter-spaced text. Apart from the seeded Random in
 * fillBrushed, each routine draws only from its arguments, so the same seed and area give the same
 * grain. drawScrew draws its shadow through drawShadow. drawSpacedText and spacedTextWidth share
 * one rule: the spacing after the last letter is not counted in the width.
 */
#include "ArtworkMaterials.h"

namespace ArtworkMaterials
{
juce::Image makeImage(juce::Image::PixelFormat format, int width, int height)
{
    // The true argument clears the new image. SoftwareImageType keeps its pixels in memory.
    return juce::Image(format, width, height, true, juce::SoftwareImageType());
}

void fillBrushed(juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom,
                 juce::int64 seed)
{
    const auto bounds = area.toFloat();
    // The gradient spans exactly the area's top to bottom edge, whatever the area's position.
    g.setGradientFill(juce::ColourGradient::vertical(top, bounds.getY(), bottom, bounds.getBottom()));
    g.fillRect(area);

    // Every row gets a slightly different brightness; on top of that, short streaks of the
    // brush run along the rows. Both are faint enough to read as texture, never as lines.
    juce::Random random(seed);
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        // level lies in -1 to 1: positive values lighten the row and negative ones darken it.
        // Alpha is at most 0.025; for example, -0.4 gives black at 0.01.
        const float level = random.nextFloat() * 2.0f - 1.0f;
        const auto colour = level > 0.0f ? juce::Colours::white : juce::Colours::black;
        g.setColour(colour.withAlpha(std::abs(level) * 0.025f));
        g.fillRect(area.getX(), y, area.getWidth(), 1);
    }
    // About one streak per 900 pixels: a 1060 x 1300 area gets 1531 streaks.
    const int streaks = area.getWidth() * area.getHeight() / 900;
    for (int i = 0; i < streaks; ++i)
    {
        const int y = area.getY() + random.nextInt(area.getHeight());
        // Lengths run from 40 to 299 pixels.
        const int length = 40 + random.nextInt(260);
        // Starts may lie up to 100 pixels left of the area, so that streaks also enter from the
        // left edge. The intersection below clips each streak to the area.
        const int x = area.getX() - 100 + random.nextInt(area.getWidth() + 100);
        const bool light = random.nextBool();
        g.setColour((light ? juce::Colours::white : juce::Colours::black)
                        .withAlpha(0.018f + random.nextFloat() * 0.02f));
        g.fillRect(juce::Rectangle<int>(x, y, length, 1).getIntersection(area));
    }
}

void drawScrew(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const auto head = juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre);

    // The shadow is drawn first, so the head covers all of it except the part offset 1 right and 2
    // down.
    drawShadow(g,
               [&]
               {
                   juce::Path p;
                   p.addEllipse(head);
                   return p;
               }(),
               juce::Colours::black.withAlpha(0.6f), 4, {1, 2});

    // The gradient runs from the top-left to the bottom-right corner of the head's box, matching
    // light from the top left.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff6a6a6e), head.getX(), head.getY(),
                                           juce::Colour(0xff1c1c1e), head.getRight(), head.getBottom(),
                                           false));
    g.fillEllipse(head);
    g.setColour(juce::Colours::white.withAlpha(0.25f));
    g.drawEllipse(head.reduced(1.0f), 1.5f);

    // Hexagon socket, darker inside, with its upper-left edges in shadow.
    juce::Path socket;
    const float socketRadius = radius * 0.45f;
    for (int i = 0; i < 6; ++i)
    {
        // Angles are measured clockwise from twelve o'clock, starting at 30 degrees and stepping
        // 60 degrees. This puts vertices at three and nine o'clock and gives the hexagon flat top
        // and bottom edges. For a radius of 13, the socket radius is 5.85.
        const float angle =
            juce::MathConstants<float>::pi / 6.0f + (float)i * juce::MathConstants<float>::pi / 3.0f;
        const auto point = centre.getPointOnCircumference(socketRadius, angle);
        if (i == 0)
            socket.startNewSubPath(point);
        else
            socket.lineTo(point);
    }
    socket.closeSubPath();
    g.setColour(juce::Colour(0xff0c0c0d));
    g.fillPath(socket);
    g.setColour(juce::Colours::white.withAlpha(0.2f));
    // The light outline is shifted half a pixel right and one pixel down, so it shows mainly along
    // the lower edges.
    g.strokePath(socket, juce::PathStrokeType(1.0f), juce::AffineTransform::translation(0.5f, 1.0f));
}

void drawRecess(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill, float depth)
{
    // The lit lower lip first, one step below the opening, then the opening itself on top.
    g.setColour(juce::Colours::white.withAlpha(0.10f));
    g.fillRoundedRectangle(area.translated(0.0f, 2.0f), corner);
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    // The opening drawn last covers both offset shapes except their edges. That leaves a 2-pixel
    // lit strip below and a 1-pixel dark strip above.
    g.fillRoundedRectangle(area.translated(0.0f, -1.0f), corner);
    g.setColour(fill);
    g.fillRoundedRectangle(area, corner);

    // Inner shadow: the upper wall hides the light, fading towards the middle.
    juce::Graphics::ScopedSaveState state(g);
    juce::Path opening;
    opening.addRoundedRectangle(area, corner);
    g.reduceClipRegion(opening);
    // Capped at half the height, so the top shadow never passes the middle. The 540-row bay with
    // depth 24 uses 24.
    const float shade = juce::jmin(depth, area.getHeight() * 0.5f);
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colours::black.withAlpha(0.55f), area.getY(),
                                                     juce::Colours::transparentBlack, area.getY() + shade));
    g.fillRect(area);
    // For a slot 10 wide with depth 30, this gives min(15, 5) = 5. The shadow falls from the left
    // wall only.
    const float side = juce::jmin(depth * 0.5f, area.getWidth() * 0.5f);
    g.setGradientFill(juce::ColourGradient::horizontal(juce::Colours::black.withAlpha(0.3f), area.getX(),
                                                       juce::Colours::transparentBlack, area.getX() + side));
    g.fillRect(area);
}

void drawShadow(juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                juce::Point<int> offset)
{
    juce::DropShadow(colour, radius, offset).drawForPath(g, path);
}

void drawSpacedText(juce::Graphics& g, const juce::String& text, juce::Font font, float tracking,
                    juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour)
{
    g.setColour(colour);
    g.setFont(font.withExtraKerningFactor(tracking));
    // The spacing after the last letter is not part of the text's width.
    const float trailing = font.getHeight() * tracking;
    auto box = area;
    // For centred or right-justified text, the box is widened on the right by the trailing space,
    // so the visible letters sit centred or flush. Left-justified text leaves the space past its
    // end anyway.
    if (justification.testFlags(juce::Justification::horizontallyCentred | juce::Justification::right))
        box = box.withTrimmedRight(-trailing);
    g.drawText(text, box, justification, false);
}

float spacedTextWidth(const juce::String& text, juce::Font font, float tracking)
{
    // Subtracts the same trailing space that drawSpacedText leaves out, so widths measured here
    // match the drawn text.
    return font.withExtraKerningFactor(tracking).getStringWidthFloat(text) - font.getHeight() * tracking;
}
} // namespace ArtworkMaterials
