#pragma once

#include "ArtworkFonts.h"

/** One picture holding every generated image for review: the background, the editor as the user
    sees it (background, footswitch and handles composed) at full and half size, the footswitch
    frames side by side, the handle, and the logo's frames in a grid. */
class ContactSheet
{
public:
    struct Images
    {
        juce::Image background, footswitch, handle, logoStrip;
    };

    static juce::Image render(const ArtworkFonts& fonts, const Images& images);

    /** The editor's artwork as shown with the footswitch on and the handles at assorted values. */
    static juce::Image composeEditor(const Images& images);

private:
    static void drawCaption(juce::Graphics& g, const ArtworkFonts& fonts, const juce::String& text, int x,
                            int y);
    static juce::Image frameOf(const juce::Image& strip, int frameHeight, int frame);

    ContactSheet() = delete;
};
