/*
 * Draws the fader handle on a transparent image of the layout's handle size. The picture is a
 * shadowed dark rounded body, an inset lighter face with a top highlight, paired grip ridges, and
 * an orange value line across the face's vertical middle. render sizes the body, draws its shadow,
 * then calls drawBody and drawFace in that order, so the face covers the body.
 */
#include "SliderHandleArtwork.h"

#include "ArtworkLayout.h"
#include "ArtworkMaterials.h"
#include "ArtworkPalette.h"

namespace
{
namespace L = ArtworkLayout;
namespace M = ArtworkMaterials;

constexpr float bodyCorner = 7.0f;
constexpr float faceCorner = 5.0f;
constexpr float valueLineThickness = 4.0f;
// Each offset gives one ridge above the value line and one below, six in all.
constexpr std::array<float, 3> ridgeOffsets{14.0f, 22.0f, 30.0f}; // from the middle, up and down
} // namespace

juce::Image SliderHandleArtwork::render()
{
    auto image = M::makeImage(juce::Image::ARGB, L::handleWidth, L::handleHeight);
    juce::Graphics g(image);

    // The body is centred on the image, whose middle the slider puts at the value and on the
    // slot, and leaves a margin for its shadow.
    constexpr float margin = 5.0f;
    // Inset 5 pixels on every side. For example, a 60-pixel-wide image gives a 50-pixel-wide body.
    const auto body = juce::Rectangle<float>((float)L::handleWidth, (float)L::handleHeight).reduced(margin);
    juce::Path outline;
    outline.addRoundedRectangle(body, bodyCorner);
    M::drawShadow(g, outline, juce::Colours::black.withAlpha(0.85f), 6, {2, 3});

    drawBody(g, body);
    // Both reductions are symmetric, so the face's centre stays at the image's centre, and the
    // value line lands where the slider places the value.
    drawFace(g, body.reduced(5.0f, 6.0f));
    return image;
}

void SliderHandleArtwork::drawBody(juce::Graphics& g, juce::Rectangle<float> body)
{
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff3a3a3e), body.getY(),
                                                     juce::Colour(0xff161618), body.getBottom()));
    g.fillRoundedRectangle(body, bodyCorner);
    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(body.reduced(0.5f), bodyCorner, 1.5f);
}

void SliderHandleArtwork::drawFace(juce::Graphics& g, juce::Rectangle<float> face)
{
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff77767b), face.getY(),
                                                     juce::Colour(0xff45454a), face.getBottom()));
    g.fillRoundedRectangle(face, faceCorner);
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    // A 2-pixel highlight along the face's top edge, inset 3 pixels from each side.
    g.fillRoundedRectangle(face.withHeight(2.0f).reduced(3.0f, 0.0f), 1.0f);

    // Grip ridges: a dark groove with a lit lower edge, symmetric about the value line.
    const float middle = face.getCentreY();
    const auto ridgeSpan = face.reduced(6.0f, 0.0f);
    for (float offset : ridgeOffsets)
    {
        for (float y : {middle - offset, middle + offset})
        {
            g.setColour(juce::Colours::black.withAlpha(0.55f));
            // The groove covers y − 1 to y + 1, and the lit line sits in the pixel directly below
            // it.
            g.fillRect(juce::Rectangle<float>(ridgeSpan.getX(), y - 1.0f, ridgeSpan.getWidth(), 2.0f));
            g.setColour(juce::Colours::white.withAlpha(0.22f));
            g.fillRect(juce::Rectangle<float>(ridgeSpan.getX(), y + 1.0f, ridgeSpan.getWidth(), 1.0f));
        }
    }

    g.setColour(juce::Colours::black.withAlpha(0.5f));
    // A dark band 1 pixel taller above and below the orange line, outlining it. With thickness 4
    // the band is 6 pixels tall.
    g.fillRect(juce::Rectangle<float>(face.getX(), middle - valueLineThickness * 0.5f - 1.0f, face.getWidth(),
                                      valueLineThickness + 2.0f));
    g.setColour(ArtworkPalette::orange);
    g.fillRect(juce::Rectangle<float>(face.getX(), middle - valueLineThickness * 0.5f, face.getWidth(),
                                      valueLineThickness));
}
