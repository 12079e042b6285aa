#pragma once

#include <juce_graphics/juce_graphics.h>

/** The footswitch film strip: four 226 x 246 frames stacked (off, off pressed, on, on pressed),
    each a chrome stomp switch with its lamp, transparent where the background shows through. */
class FootswitchArtwork
{
public:
    static juce::Image render();

private:
    static void drawFrame(juce::Graphics& g, bool on, bool pressed);
    static void drawNut(juce::Graphics& g, juce::Point<float> centre);
    static void drawCap(juce::Graphics& g, juce::Point<float> centre, bool pressed);
    static void drawLamp(juce::Graphics& g, juce::Point<float> centre, bool on);

    FootswitchArtwork() = delete;
};
