/*
 * Derives two colours from a balance position, each a darkened base colour blended towards the
 * accent. The left colour uses x and the right uses 1 - x; the darkening follows the configurable
 * exponent and the accent follows the steeper fixed one, so x = 0.5 gives an accent of 0.1 on each
 * side.
 */
#include "ui/kit/BalanceColours.h"

#include "ui/kit/GuiKitHeaderConstants.h"

#include <cmath>

namespace Zemvia
{
namespace
{
// The exponent that maps 0.5 to 0.1: the accent only shows towards the far end.
const float accentExponent = std::log(0.1f) / std::log(0.5f);

float clamped(float v)
{
    return juce::jlimit(0.0f, 1.0f, v);
}

juce::Colour blend(const BalanceColours& c, float darkening, float accent)
{
    return c.baseColour.darker(darkening).interpolatedWith(c.accentColour, accent);
}
} // namespace

BalanceColours::BalanceColours()
    : baseColour(paletteGrey)
    , accentColour(paletteOrange)
    , exponent(1.0f / goldenRatio)
{
    // Two slots that update overwrites in place, index 0 for the left and index 1 for the right.
    colours.add(new juce::Colour(0x00000000));
    colours.add(new juce::Colour(0x00000000));
}

void BalanceColours::update(float x)
{
    const float p = clamped(std::pow(x, exponent));
    const float q = clamped(std::pow(x, accentExponent));
    const float m = clamped(1.0f - x);
    const float s = clamped(std::pow(m, exponent));
    const float t = clamped(std::pow(m, accentExponent));
    *colours[0] = blend(*this, p, q);
    *colours[1] = blend(*this, s, t);
}
} // namespace Zemvia
