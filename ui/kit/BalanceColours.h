#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Zemvia
{
// The two colours of a balance position: each side is grey near its own end and turns orange as
// the balance moves towards the other end (the orange comes in late, the darkening early).
class BalanceColours
{
public:
    BalanceColours();

    // x from 0 to 1. colours[0] belongs to the stretch left of x, colours[1] to the right.
    void update(float x);

    juce::OwnedArray<juce::Colour> colours;
    juce::Colour baseColour;
    juce::Colour accentColour;
    float exponent;
};
} // namespace Zemvia
