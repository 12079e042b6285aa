#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The SVG drawings of the kit's image buttons, one document per mouse state, each with its
// size in pixels as width, height and view box.
namespace Zemvia::ImageButtonDrawings
{
struct SvgImageSet
{
    juce::String normal;
    juce::String over;
    juce::String down;
};

SvgImageSet logo();                    // 30 x 30: the maker's mark
SvgImageSet gear();                    // 30 x 30: a gear with eight teeth
SvgImageSet threeBars();               // 20 x 20
SvgImageSet leftTriangle();            // 12 x 14
SvgImageSet rightTriangle();           // 12 x 14
SvgImageSet rightTriangleNarrowDown(); // 12 x 14, pressed 11 x 14

// Parses both sets and gives them to the button: off for toggle state off, on for on.
void setImages(juce::DrawableButton& button, const SvgImageSet& off, const SvgImageSet& on);
} // namespace Zemvia::ImageButtonDrawings
