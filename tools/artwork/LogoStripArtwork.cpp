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
constexpr float bellThroat = 9.0f;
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

    // Fading sweeps behind both mouths show the direction of travel in a still frame.
    constexpr int sweepSegments = 14;
    constexpr float sweepLength = 1.2f;
    const float sweepRadius = bellLength - 10.0f;
    for (int side = 0; side < 2; ++side)
    {
        // Arc angles run clockwise from twelve o'clock; the bell at rotation 0 points to three.
        const float mouthArcAngle =
            angle + juce::MathConstants<float>::halfPi + (float)side * juce::MathConstants<float>::pi;
        for (int k = 0; k < sweepSegments; ++k)
        {
            const float from = mouthArcAngle - sweepLength + sweepLength * (float)k / (float)sweepSegments;
            const float to = from + sweepLength / (float)sweepSegments;
            juce::Path arc;
            arc.addCentredArc(centre.x, centre.y, sweepRadius, sweepRadius, 0.0f, from, to, true);
            const float strength = (float)(k + 1) / (float)sweepSegments;
            g.setColour((side == 0 ? P::orange : P::kitGrey).withAlpha(0.32f * strength * strength));
            g.strokePath(arc, juce::PathStrokeType(bellMouth * 1.3f, juce::PathStrokeType::mitered,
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
        g.setColour(body);
        g.fillPath(shape);

        // The mouth's rim: orange on the live bell, darker grey on its counterweight twin.
        juce::Path rim;
        rim.startNewSubPath(bellLength - 3.0f, -bellMouth);
        rim.lineTo(bellLength - 3.0f, bellMouth);
        rim.applyTransform(placement);
        g.setColour(side == 0 ? P::orange : body.darker(0.8f));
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
    // Seen from above: a straight throat leaving the hub that flares out towards the mouth.
    const float start = hubRadius - 2.0f;
    const float flareStart = start + (length - start) * 0.35f;
    juce::Path p;
    p.startNewSubPath(start, -throat);
    p.lineTo(flareStart, -throat);
    p.quadraticTo(length - 6.0f, -throat, length, -mouth);
    p.lineTo(length, mouth);
    p.quadraticTo(length - 6.0f, throat, flareStart, throat);
    p.lineTo(start, throat);
    p.closeSubPath();
    return p;
}
