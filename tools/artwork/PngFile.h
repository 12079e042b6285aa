#pragma once

#include <juce_graphics/juce_graphics.h>

/** Writes an image as a PNG file through a temporary file, so that a failed run never leaves a
    half-written picture behind. */
class PngFile
{
public:
    /** Returns an empty string on success, otherwise what went wrong. */
    static juce::String write(const juce::Image& image, const juce::File& target);

private:
    PngFile() = delete;
};
