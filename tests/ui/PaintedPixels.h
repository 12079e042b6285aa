#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Painting into images with no display, and reading back what a user would see.
namespace PaintedPixels
{
inline juce::Image paint(int width, int height, const std::function<void(juce::Graphics&)>& draw)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    draw(g);
    return image;
}

inline juce::Image paint(juce::Component& component)
{
    return paint(component.getWidth(), component.getHeight(),
                 [&](juce::Graphics& g) { component.paintEntireComponent(g, false); });
}

inline int count(const juce::Image& image, const std::function<bool(juce::Colour)>& matches)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += matches(image.getPixelAt(x, y)) ? 1 : 0;
    return n;
}

inline int countDrawn(const juce::Image& image)
{
    return count(image, [](juce::Colour c) { return c.getAlpha() > 0; });
}

// The total coverage of the image: how much ink was laid down.
inline double ink(const juce::Image& image)
{
    double sum = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt(x, y).getFloatAlpha();
    return sum;
}

// The colour of the most-covered pixel: the body colour of a shape, free of edge blending.
inline juce::Colour solidColour(const juce::Image& image)
{
    juce::Colour best(0x00000000);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt(x, y); c.getAlpha() > best.getAlpha())
                best = c;
    return best;
}

inline bool near(juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance &&
           std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance &&
           std::abs(a.getAlpha() - b.getAlpha()) <= tolerance;
}
} // namespace PaintedPixels
