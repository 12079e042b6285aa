#pragma once

#include <juce_graphics/juce_graphics.h>

/** The About box's logo film strip: 37 frames of 240 x 240 stacked, a rotary horn turning one
    full circle in even steps over frames 1 to 36 (frame 0, never shown, repeats frame 1). */
class LogoStripArtwork
{
public:
    static juce::Image render();

    /** Rotation of the horn shown in a frame, in radians. */
    static float angleForFrame(int frame);

private:
    static void drawFrame(juce::Graphics& g, float angle);
    static void drawRing(juce::Graphics& g, juce::Point<float> centre);
    static void drawHorn(juce::Graphics& g, juce::Point<float> centre, float angle);
    static juce::Path bell(float hubRadius, float length, float throat, float mouth);

    LogoStripArtwork() = delete;
};
