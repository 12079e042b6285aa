#pragma once

#include "ArtworkFonts.h"

/** The editor's 1060 x 1300 background: the panel with everything the editor does not draw
    itself (name and maker, fader slots with their labels and scales, the footswitch's surround). */
class BackgroundArtwork
{
public:
    static juce::Image render(const ArtworkFonts& fonts);

private:
    static void drawCoveredBand(juce::Graphics& g);
    static void drawPanel(juce::Graphics& g);
    static void drawFaderBay(juce::Graphics& g, const ArtworkFonts& fonts);
    static void drawSlot(juce::Graphics& g, int left);
    static void drawTicks(juce::Graphics& g, int left);
    static void drawScaleNumbers(juce::Graphics& g, const ArtworkFonts& fonts);
    static void drawLabels(juce::Graphics& g, const ArtworkFonts& fonts);
    static void drawNamePlate(juce::Graphics& g, const ArtworkFonts& fonts);
    static void drawFootswitchSurround(juce::Graphics& g);

    BackgroundArtwork() = delete;
};
