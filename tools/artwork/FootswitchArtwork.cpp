/*
 * Draws the footswitch film strip on a transparent image. render stacks the frames vertically and
 * gives each its own origin and clip, and drawFrame paints the fixed nut, then the cap, then the
 * lamp, so later parts cover earlier ones. The frame index selects the state: frames 0 and 1 have
 * the lamp off, 2 and 3 have it on, and odd frames show the cap pressed. Positions and sizes come
 * from ArtworkLayout, and shadows go through ArtworkMaterials::drawShadow.
 */
#include "FootswitchArtwork.h"

#include "ArtworkLayout.h"
#include "ArtworkMaterials.h"
#include "ArtworkPalette.h"

namespace
{
namespace L = ArtworkLayout;
namespace M = ArtworkMaterials;

// Also sizes the dark bushing in drawNut at capRadius + 4, so a 4-pixel dark ring shows around the
// cap.
constexpr float capRadius = 29.0f;
// How many pixels the cap moves down when pressed.
constexpr float pressTravel = 3.0f;

juce::Rectangle<float> circle(juce::Point<float> centre, float radius)
{
    // A square of side 2 × radius centred on the point, which is the bounds of the circle.
    return juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre);
}

juce::Path circlePath(juce::Point<float> centre, float radius)
{
    juce::Path p;
    p.addEllipse(circle(centre, radius));
    return p;
}

juce::Path hexagon(juce::Point<float> centre, float radius)
{
    juce::Path p;
    for (int i = 0; i < 6; ++i)
    {
        // Vertices are 60 degrees apart. JUCE measures these angles clockwise from twelve o'clock,
        // so the first vertex lies straight above the centre.
        const auto point =
            centre.getPointOnCircumference(radius, (float)i * juce::MathConstants<float>::pi / 3.0f);
        if (i == 0)
            p.startNewSubPath(point);
        else
            p.lineTo(point);
    }
    p.closeSubPath();
    return p;
}
} // namespace

juce::Image FootswitchArtwork::render()
{
    auto image = M::makeImage(juce::Image::ARGB, L::footswitchFrameWidth,
                              L::footswitchFrameHeight * L::footswitchFrames);
    juce::Graphics g(image);
    for (int frame = 0; frame < L::footswitchFrames; ++frame)
    {
        // Restores origin and clip after each frame, so the per-frame offsets do not add up.
        juce::Graphics::ScopedSaveState state(g);
        // Lets drawFrame work in frame-local coordinates. The clip stops shadows and the halo from
        // spilling into the neighbouring frame.
        g.setOrigin(0, frame * L::footswitchFrameHeight);
        g.reduceClipRegion(0, 0, L::footswitchFrameWidth, L::footswitchFrameHeight);
        // Frame 0 is off, 1 is off and pressed, 2 is on, and 3 is on and pressed.
        drawFrame(g, frame >= 2, frame % 2 == 1);
    }
    return image;
}

void FootswitchArtwork::drawFrame(juce::Graphics& g, bool on, bool pressed)
{
    const juce::Point<float> switchCentre(L::switchCentreX, L::switchCentreY);
    // Order matters: the cap covers the nut's centre.
    drawNut(g, switchCentre);
    drawCap(g, switchCentre, pressed);
    drawLamp(g, {L::lampCentreX, L::lampCentreY}, on);
}

void FootswitchArtwork::drawNut(juce::Graphics& g, juce::Point<float> centre)
{
    // The fixed part: a hexagonal nut on a washer, screwed to the panel.
    const float radius = L::switchNutRadius;
    // The shadow follows the washer's round outline, not the hexagon.
    M::drawShadow(g, circlePath(centre, radius), juce::Colours::black.withAlpha(0.75f), 14, {5, 8});

    const auto washer = circle(centre, radius);
    // Lit from the top left: light at the washer's top-left corner, dark at its bottom right.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff9c9ba0), washer.getX(), washer.getY(),
                                           juce::Colour(0xff2e2e31), washer.getRight(), washer.getBottom(),
                                           false));
    g.fillEllipse(washer);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.drawEllipse(washer.reduced(0.5f), 1.5f);

    // The nut's corners are 5 pixels inside the washer, so the washer's rim stays visible around
    // it.
    const auto nut = hexagon(centre, radius - 5.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd6d5d9), centre.x - radius, centre.y - radius,
                                           juce::Colour(0xff45454a), centre.x + radius, centre.y + radius,
                                           false));
    g.fillPath(nut);
    // The nut outline is stroked twice, light in place and then dark shifted 1 pixel down, which
    // gives a bevelled edge.
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    g.strokePath(nut, juce::PathStrokeType(1.5f));
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    g.strokePath(nut, juce::PathStrokeType(1.5f), juce::AffineTransform::translation(0.0f, 1.0f));

    // The threaded bushing the cap sits in.
    g.setColour(juce::Colour(0xff1a1a1c));
    g.fillEllipse(circle(centre, capRadius + 4.0f));
}

void FootswitchArtwork::drawCap(juce::Graphics& g, juce::Point<float> centre, bool pressed)
{
    // Pressing moves the cap away from the light: it sinks a little, darkens and casts less shadow.
    const auto capCentre = centre.translated(0.0f, pressed ? pressTravel : 0.0f);
    // Scales every base colour's brightness through tint, to 80% when pressed.
    const float shade = pressed ? 0.8f : 1.0f;
    const auto tint = [shade](juce::uint32 argb)
    {
        const juce::Colour c(argb);
        return c.withBrightness(c.getBrightness() * shade);
    };

    // A pressed cap gets a tighter shadow with a smaller offset, as it sits closer to the panel.
    M::drawShadow(g, circlePath(capCentre, capRadius), juce::Colours::black.withAlpha(0.8f), pressed ? 4 : 8,
                  pressed ? juce::Point<int>(1, 1) : juce::Point<int>(3, 5));

    const auto cap = circle(capCentre, capRadius);
    // The gradient starts a little inside the cap's top-left corner, so the brightest spot sits on
    // the cap rather than outside it.
    g.setGradientFill(juce::ColourGradient(tint(0xfff2f2f4), cap.getX() + 6.0f, cap.getY() + 4.0f,
                                           tint(0xff505055), cap.getRight(), cap.getBottom(), false));
    g.fillEllipse(cap);

    // Concentric turning marks and the domed top.
    for (float r = capRadius - 4.0f; r > 8.0f; r -= 5.0f)
    {
        g.setColour(juce::Colours::black.withAlpha(0.12f));
        g.drawEllipse(circle(capCentre, r), 1.0f);
        g.setColour(juce::Colours::white.withAlpha(0.10f * shade));
        g.drawEllipse(circle(capCentre.translated(0.0f, 1.0f), r), 1.0f);
    }
    // A radial gradient centred up and to the left of the cap's centre, fading to clear about 24
    // pixels away, which is the length of the (18, 16) offset.
    juce::ColourGradient dome(juce::Colours::white.withAlpha(0.85f * shade), capCentre.x - 9.0f,
                              capCentre.y - 10.0f, juce::Colours::white.withAlpha(0.0f),
                              capCentre.x - 9.0f + 18.0f, capCentre.y - 10.0f + 16.0f, true);
    g.setGradientFill(dome);
    // Reduced by 2 so the highlight stays inside the dark outline drawn last.
    g.fillEllipse(cap.reduced(2.0f));

    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawEllipse(cap, 2.0f);
}

void FootswitchArtwork::drawLamp(juce::Graphics& g, juce::Point<float> centre, bool on)
{
    const float radius = L::lampRadius;
    const auto glass = circle(centre, radius);
    if (on)
    {
        // Halo over the bezel and the panel around it, fading out before the frame's edge.
        const float haloRadius = juce::jmin(radius * 3.0f, centre.y - 1.0f);
        juce::ColourGradient halo(ArtworkPalette::orange.withAlpha(0.8f), centre.x, centre.y,
                                  ArtworkPalette::orange.withAlpha(0.0f), centre.x + haloRadius, centre.y,
                                  true);
        // Extra stops make the fade non-linear: alpha 0.8 at the centre, 0.4 at 45%, 0.12 at 75%,
        // and 0 at the edge.
        halo.addColour(0.45, ArtworkPalette::orange.withAlpha(0.4f));
        halo.addColour(0.75, ArtworkPalette::orange.withAlpha(0.12f));
        g.setGradientFill(halo);
        g.fillEllipse(circle(centre, haloRadius));

        // The hot, pale centre is shifted up and left, with a deep red at the rim.
        juce::ColourGradient lit(juce::Colour(0xffffe2c4), centre.x - 2.0f, centre.y - 3.0f,
                                 juce::Colour(0xffd23a14), centre.x + radius, centre.y + radius, true);
        lit.addColour(0.45, juce::Colour(0xffff7a3c));
        g.setGradientFill(lit);
    }
    else
    {
        juce::ColourGradient dark(juce::Colour(0xff5a1a10), centre.x - 3.0f, centre.y - 4.0f,
                                  juce::Colour(0xff1e0805), centre.x + radius, centre.y + radius, true);
        g.setGradientFill(dark);
    }
    // Fills the glass with whichever gradient the branch above set.
    g.fillEllipse(glass);

    // Specular highlight on the glass, brighter when the lamp is dark and the room light shows.
    g.setColour(juce::Colours::white.withAlpha(on ? 0.55f : 0.35f));
    // A small 7 × 5 spot, 4 pixels left of and 5 pixels above the lamp's centre.
    g.fillEllipse(juce::Rectangle<float>(7.0f, 5.0f).withCentre(centre.translated(-4.0f, -5.0f)));
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawEllipse(glass, 1.5f);
}
