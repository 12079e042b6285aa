#include "LogoStripArtwork.h"

#include "ArtworkLayout.h"
#include "ArtworkMaterials.h"
#include "ArtworkPalette.h"

namespace
{
namespace L = ArtworkLayout;
namespace P = ArtworkPalette;

constexpr float ringRadius = 104.0f;
constexpr float ringThickness = 7.0f;
constexpr float hubRadius = 18.0f;
constexpr float bellLength = 84.0f;
constexpr float bellThroat = 6.0f;
constexpr float bellMouth = 30.0f;
} // namespace

juce::Image LogoStripArtwork::render()
{
    auto image =
        ArtworkMaterials::makeImage(juce::Image::RGB, L::logoFrameSize, L::logoFrameSize * L::logoFrames);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::black);
    for (int frame = 0; frame < L::logoFrames; ++frame)
    {
        juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(0, frame * L::logoFrameSize);
        g.reduceClipRegion(0, 0, L::logoFrameSize, L::logoFrameSize);
        drawFrame(g, angleForFrame(frame));
    }
    return image;
}

float LogoStripArtwork::angleForFrame(int frame)
{
    // The player runs forward from frame 1 to the last frame, holds, and runs back: frame 1 and
    // the last frame show the same resting pose, a full turn apart.
    const int shownFrames = L::logoFrames - 1;
    const int step = juce::jmax(0, frame - 1);
    return juce::MathConstants<float>::twoPi * (float)step / (float)(shownFrames - 1);
}

void LogoStripArtwork::drawFrame(juce::Graphics& g, float angle)
{
    const juce::Point<float> centre((float)L::logoFrameSize * 0.5f, (float)L::logoFrameSize * 0.5f);
    drawRing(g, centre);
    drawHorn(g, centre, angle);
}

void LogoStripArtwork::drawRing(juce::Graphics& g, juce::Point<float> centre)
{
    g.setColour(P::kitGrey.withAlpha(0.35f));
    g.drawEllipse(juce::Rectangle<float>(ringRadius * 2.0f, ringRadius * 2.0f).withCentre(centre),
                  ringThickness);
}

void LogoStripArtwork::drawHorn(juce::Graphics& g, juce::Point<float> centre, float angle)
{
    const auto turn = juce::AffineTransform::rotation(angle).translated(centre);

    // Fading sweeps behind both mouths show the direction of travel in a still frame. Each
    // sweep is a stack of faint sectors that all end at the mouth, so the fade has no seams.
    constexpr int sweepLayers = 32;
    constexpr float sweepLength = 1.5f;
    const float sweepRadius = bellLength - 12.0f;
    for (int side = 0; side < 2; ++side)
    {
        // Arc angles run clockwise from twelve o'clock; the bell at rotation 0 points to three.
        const float mouthArcAngle =
            angle + juce::MathConstants<float>::halfPi + (float)side * juce::MathConstants<float>::pi;
        g.setColour((side == 0 ? P::orange : P::kitGrey).withAlpha(side == 0 ? 0.022f : 0.012f));
        for (int k = 1; k <= sweepLayers; ++k)
        {
            juce::Path sector;
            sector.addCentredArc(centre.x, centre.y, sweepRadius, sweepRadius, 0.0f,
                                 mouthArcAngle - sweepLength * (float)k / (float)sweepLayers, mouthArcAngle,
                                 true);
            g.strokePath(sector, juce::PathStrokeType(bellMouth * 1.7f, juce::PathStrokeType::mitered,
                                                      juce::PathStrokeType::butt));
        }
    }

    const auto body = P::kitGrey;
    for (int side = 0; side < 2; ++side)
    {
        const auto placement =
            juce::AffineTransform::rotation((float)side * juce::MathConstants<float>::pi).followedBy(turn);
        auto shape = bell(hubRadius, bellLength, bellThroat, bellMouth);
        shape.applyTransform(placement);
        const auto throatPoint = juce::Point<float>(hubRadius, 0.0f).transformedBy(placement);
        const auto mouthPoint = juce::Point<float>(bellLength, 0.0f).transformedBy(placement);
        g.setGradientFill(
            juce::ColourGradient(body.darker(0.5f), throatPoint, body.brighter(0.15f), mouthPoint, false));
        g.fillPath(shape);
        if (side == 1)
            continue;

        // Only the live bell carries the orange rim; its twin is the counterweight.
        juce::Path rim;
        rim.startNewSubPath(bellLength - 3.0f, -bellMouth);
        rim.lineTo(bellLength - 3.0f, bellMouth);
        rim.applyTransform(placement);
        g.setColour(P::orange);
        g.strokePath(rim,
                     juce::PathStrokeType(7.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    const auto hub = juce::Rectangle<float>(hubRadius * 2.0f, hubRadius * 2.0f).withCentre(centre);
    g.setColour(juce::Colours::black);
    g.fillEllipse(hub.expanded(4.0f));
    g.setColour(body);
    g.fillEllipse(hub);
    g.setColour(P::orange);
    g.fillEllipse(hub.reduced(hubRadius * 0.55f));
}

juce::Path LogoStripArtwork::bell(float hubRadius, float length, float throat, float mouth)
{
    // Seen from above: a horn whose width grows exponentially from the throat at the hub to the
    // mouth, traced as a polygon fine enough to look smooth at any size it is shown.
    constexpr int steps = 24;
    const float start = hubRadius - 2.0f;
    const float growth = std::log(mouth / throat) / (length - start);
    juce::Path p;
    p.startNewSubPath(start, -throat);
    for (int i = 1; i <= steps; ++i)
    {
        const float x = start + (length - start) * (float)i / (float)steps;
        p.lineTo(x, -throat * std::exp(growth * (x - start)));
    }
    for (int i = steps; i >= 0; --i)
    {
        const float x = start + (length - start) * (float)i / (float)steps;
        p.lineTo(x, throat * std::exp(growth * (x - start)));
    }
    p.closeSubPath();
    return p;
}
