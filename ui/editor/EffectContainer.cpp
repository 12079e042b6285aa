/*
 * Paints the artwork surface: the background image at the origin, at its own size.
 */
#include "ui/editor/EffectContainer.h"

EffectContainer::EffectContainer(juce::Image backgroundImage)
    : backgroundImage_(std::move(backgroundImage))
{
}

void EffectContainer::paint(juce::Graphics& g)
{
    const int w = backgroundImage_.getWidth();
    const int h = backgroundImage_.getHeight();
    // Matching source and destination rectangles keep the image unscaled; the editor's transform
    // does the scaling.
    g.drawImage(backgroundImage_, 0, 0, w, h, 0, 0, w, h, false);
}
