#pragma once

#include <juce_graphics/juce_graphics.h>

/** The surfaces the pictures are built from: brushed panel, screws, recesses and engraved type.
    Light falls from the top left throughout. */
namespace ArtworkMaterials
{
/** A new image cleared to transparent, always in memory so every run draws the same pixels. */
juce::Image makeImage(juce::Image::PixelFormat format, int width, int height);

/** Vertical gradient with a fine horizontal grain from a fixed seed. */
void fillBrushed(juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom,
                 juce::int64 seed);

/** A socket-head screw seen from above. */
void drawScrew(juce::Graphics& g, juce::Point<float> centre, float radius);

/** A recessed area: darker fill, shadow along the inner top edge and a lit lower lip. */
void drawRecess(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill, float depth);

/** Soft shadow of a path, drawn below and right of it. */
void drawShadow(juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                juce::Point<int> offset);

/** A line of text with an extra letter spacing given as a fraction of the font height. */
void drawSpacedText(juce::Graphics& g, const juce::String& text, juce::Font font, float tracking,
                    juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour);

/** Width of a line of text set with drawSpacedText. */
float spacedTextWidth(const juce::String& text, juce::Font font, float tracking);
} // namespace ArtworkMaterials
