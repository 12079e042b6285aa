#pragma once

#include <juce_graphics/juce_graphics.h>

/** The 72 x 96 fader cap shared by the eight sliders, drawn at its final size: a dark body with a
    brighter top face, grip ridges and an orange line across its middle that marks the value. */
class SliderHandleArtwork
{
public:
    static juce::Image render();

private:
    static void drawBody(juce::Graphics& g, juce::Rectangle<float> body);
    static void drawFace(juce::Graphics& g, juce::Rectangle<float> face);

    SliderHandleArtwork() = delete;
};
