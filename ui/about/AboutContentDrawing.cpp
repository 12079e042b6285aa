/*
 * Lays out and paints the About box's static parts from a table of sizes: makeBaseSizes gives the
 * sizes at scale 1, scaleSizes multiplies them by the editor's scale, layOut turns bounds and
 * sizes into the areas indexed by Area, and paintContent draws into those areas. The caller must
 * keep the scaled sizes and the layout together and redo both on each resize, since painting reads
 * one array by SizeIndex and the other by Area.
 */
#include "ui/about/AboutContentDrawing.h"

#include "product/ProductInformation.h"
#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia::Fondrel::About
{
namespace
{
// The rows at the top of area, at most what it has.
juce::Rectangle<int> takeTop(juce::Rectangle<int>& area, int rows)
{
    return area.removeFromTop(juce::jmin(rows, area.getHeight()));
}

juce::Rectangle<int> takeBottom(juce::Rectangle<int>& area, int rows)
{
    return area.removeFromBottom(juce::jmin(rows, area.getHeight()));
}

// A square as tall as cell's height less two margins, centred in cell.
juce::Rectangle<int> logoSquare(juce::Rectangle<int> cell, int margin)
{
    const int side = juce::jmax(cell.getHeight() - 2 * margin, 0);
    return {cell.getX() + (cell.getWidth() - side) / 2, cell.getY() + (cell.getHeight() - side) / 2, side,
            side};
}

// Each line takes the next lineHeight rows; because takeTop clamps, lines past the bottom get a
// zero-height rectangle.
void drawLines(juce::Graphics& g, juce::Rectangle<int> area, int lineHeight, const juce::StringArray& lines)
{
    for (const auto& line : lines)
        g.drawText(line, takeTop(area, lineHeight), juce::Justification::centred, true);
}

// Draws a label row, a gap, then a rounded box with the version centred in it, the same three
// heights that layOut gives versionArea.
void paintVersion(juce::Graphics& g, juce::Rectangle<int> area, const juce::Array<float>& s)
{
    const int textRows = static_cast<int>(s[textHeight]);
    g.setFont(fontFromTypeface(openSansRegularTypeface(), s[textHeight]));
    g.setColour(paletteGrey);
    g.drawText(versionLabel, takeTop(area, textRows), juce::Justification::centredLeft, true);

    takeTop(area, static_cast<int>(s[smallGap]));
    const auto box = takeTop(area, static_cast<int>(s[valueBoxHeight]));
    g.setColour(paletteGrey.withAlpha(0.15f));
    g.fillRoundedRectangle(box.toFloat(), s[valueBoxCorner]);

    g.setFont(fontFromTypeface(openSansSemiBoldTypeface(), s[textHeight]));
    g.setColour(juce::Colours::white);
    g.drawText(versionString, box, juce::Justification::centred, true);
}
} // namespace

juce::Array<float> makeBaseSizes()
{
    return {juce::MathConstants<float>::pi,
            4.0f,
            2.0f,
            10.0f,
            24.0f,
            10.0f,
            24.0f,
            16.0f,
            12.0f,
            5.0f,
            20.0f,
            1.5f};
}

// Order is kept, so every SizeIndex still points at its own size.
juce::Array<float> scaleSizes(const juce::Array<float>& baseSizes, float scale)
{
    juce::Array<float> scaled;
    for (const auto size : baseSizes)
        scaled.add(size * scale);
    return scaled;
}

juce::Array<juce::Rectangle<int>> layOut(juce::Rectangle<int> bounds, const juce::Array<float>& s)
{
    const auto whole = [&s](int index) { return static_cast<int>(s[index]); };

    // At scale 1 the content is 460 by 350, so the margin of 24 leaves 412 by 302, split into an
    // upper and a lower half of 151 rows each.
    auto upper = bounds.reduced(whole(outerMargin));
    auto lower = upper.withTrimmedTop(upper.getHeight() / 2);
    upper = upper.withHeight(upper.getHeight() / 2);

    // The logo cell takes a fixed share of the upper half's width, capped at that width: 182
    // columns at scale 1, so the logo square of 151 - 2 * 10 = 131 is centred 25 columns in.
    const auto logoColumns =
        juce::jmin(static_cast<int>(static_cast<double>(upper.getWidth()) * 0.444), upper.getWidth());
    auto right = upper;
    const auto logoCell = right.removeFromLeft(logoColumns);

    juce::Array<juce::Rectangle<int>> areas;
    areas.resize(areaCount);
    areas.set(logoArea, logoSquare(logoCell, whole(logoMargin)));
    areas.set(titleArea, takeTop(right, whole(titleHeight)));
    takeTop(right, whole(textHeight));
    areas.set(versionArea, takeTop(right, static_cast<int>(s[smallGap] + s[textHeight] + s[valueBoxHeight])));

    areas.set(copyrightArea, takeBottom(lower, static_cast<int>(s[smallTextHeight] + s[smallTextHeight])));
    takeBottom(lower, whole(smallGap));
    areas.set(formatCreditsArea, takeBottom(lower, static_cast<int>(s[smallTextHeight] * 4.0f)));
    // At scale 1 this leaves 151 - 24 - 5 - 48 - 16 = 58 rows, and the inset of 10 at each end
    // gives the scrolling credits 38.
    areas.set(headingArea, takeTop(lower, whole(textHeight)));
    const int creditsInset = static_cast<int>(2.0f * s[smallGap]);
    lower.removeFromTop(creditsInset);
    lower.removeFromBottom(creditsInset);
    areas.set(creditsArea, lower);
    return areas;
}

void paintContent(juce::Graphics& g, juce::Rectangle<int> bounds,
                  const juce::Array<juce::Rectangle<int>>& layout, const juce::Array<float>& s,
                  bool showFftCredit)
{
    // Until the first resize the content's layout is empty, so painting stops here instead of
    // indexing into it.
    if (layout.size() != areaCount || s.size() != sizeCount)
        return;

    g.setColour(paletteOrange);
    g.drawRect(bounds.toFloat().reduced(s[borderInset]), s[borderThickness]);

    // The title keeps the border's orange, as no colour is set between them.
    g.setFont(fontFromTypeface(openSansBoldTypeface(), s[titleHeight]));
    // Fitted to one line with no horizontal squashing.
    g.drawFittedText(juce::String(JucePlugin_Name).toUpperCase(), layout[titleArea],
                     juce::Justification::centred, 1, 1.0f);

    paintVersion(g, layout[versionArea], s);

    const int smallRows = static_cast<int>(s[smallTextHeight]);
    g.setFont(fontFromTypeface(openSansRegularTypeface(), s[smallTextHeight]));
    g.setColour(paletteGrey.brighter(0.2f));
    juce::StringArray credits{pluginFormatCredits[1], pluginFormatCredits[3], pluginFormatCredits[6]};
    if (showFftCredit)
        credits.add(fftCreditLine);
    drawLines(g, layout[formatCreditsArea], smallRows, credits);

    g.setColour(paletteGrey.darker(0.4f));
    drawLines(g, layout[copyrightArea], smallRows, {copyrightLine, trademarkLine});

    g.setFont(fontFromTypeface(openSansRegularTypeface(), s[textHeight]));
    g.setColour(paletteGrey);
    g.drawText(developedByLabel, layout[headingArea], juce::Justification::centred, true);
}
} // namespace Zemvia::Fondrel::About
