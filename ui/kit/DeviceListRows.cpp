/*
 * Paints the rows of the device selector's tick lists with the list's own look-and-feel tick box
 * and text colour, and decides whether a click falls in the tick column. paintRow and
 * isInTickColumn both take the column's width from the list's row height, so the drawn box and the
 * click test end at the same x.
 */
#include "ui/kit/DeviceListRows.h"

namespace Zemvia::DeviceListRows
{
namespace
{
constexpr float tickProportion = 0.75f;
constexpr float textProportion = 0.6f;
constexpr float noItemsTextProportion = 0.5f;
constexpr float dimmedAlpha = 0.6f;
constexpr int textGap = 5;

void drawRowText(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                 const juce::Font& font, juce::Colour colour)
{
    // The row's name is laid out without word wrap in a box the size of the area, so it stays on
    // one line; centredLeft puts that line halfway down the row.
    juce::AttributedString attributed;
    attributed.append(text, font, colour);
    attributed.setJustification(juce::Justification::centredLeft);
    attributed.setWordWrap(juce::AttributedString::none);

    juce::TextLayout layout;
    layout.createLayout(attributed, static_cast<float>(area.getWidth()),
                        static_cast<float>(area.getHeight()));
    layout.draw(g, area.toFloat());
}
} // namespace

void paintRow(juce::Graphics& g, juce::ListBox& list, int width, int height, const juce::String& text,
              bool enabled)
{
    const int x = list.getRowHeight();
    // The tick is 75% of the row height and ends flush with the column's right edge: with 20-pixel
    // rows it is 15 square, from x 5 to 20, at y 2.5.
    const float tick = tickProportion * static_cast<float>(height);

    list.getLookAndFeel().drawTickBox(g, list, static_cast<float>(x) - tick,
                                      (static_cast<float>(height) - tick) / 2.0f, tick, tick, enabled, true,
                                      true, false);

    const auto colour =
        list.findColour(juce::ListBox::textColourId, true).withMultipliedAlpha(enabled ? 1.0f : dimmedAlpha);
    // Text starts 5 pixels past the tick column; the width is clamped so a row narrower than that
    // gives zero, not a negative width.
    drawRowText(g, text, {x + textGap, 0, juce::jmax(0, width - x - textGap), height},
                juce::Font(textProportion * static_cast<float>(height)), colour);
}

void paintNoItemsText(juce::Graphics& g, juce::ListBox& list, const juce::String& text)
{
    g.setColour(juce::Colours::grey);
    g.setFont(noItemsTextProportion * static_cast<float>(list.getRowHeight()));
    // Only the list's upper half is used for the message.
    g.drawText(text, 0, 0, list.getWidth(), list.getHeight() / 2, juce::Justification::centred, true);
}

bool isInTickColumn(const juce::ListBox& list, int x)
{
    return x < list.getRowHeight();
}
} // namespace Zemvia::DeviceListRows
