#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the artwork: the kit's orange and grey on a charcoal panel. */
namespace ArtworkPalette
{
const juce::Colour orange{0xffed562b};
const juce::Colour kitGrey{0xffa5a4a4};
const juce::Colour panelTop{0xff2b2b2e};
const juce::Colour panelBottom{0xff1a1a1c};
const juce::Colour band{0xff151517};
const juce::Colour bay{0xff1b1b1d};
const juce::Colour slot{0xff08080a};
const juce::Colour tick{0xff6c6b6b};
const juce::Colour titleText{0xffdcdbdb};
} // namespace ArtworkPalette
