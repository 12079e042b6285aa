/*
 * Paints the fixed background that the editor draws behind its children, at the artwork's full
 * size. It draws the textured panel, the plain band under the top bar and settings strip, and the
 * fader bay with its slots, ticks, scale numbers and labels. It also draws the name plate with its
 * seam and the surround of the footswitch. Positions come from ArtworkLayout, so that slots, ticks
 * and labels line up with the handles and the footswitch. Each part is painted over the earlier
 * ones, in the order render calls them.
 */
#include "BackgroundArtwork.h"

#include "ArtworkLayout.h"
#include "ArtworkMaterials.h"
#include "ArtworkPalette.h"

namespace
{
namespace L = ArtworkLayout;
namespace P = ArtworkPalette;
namespace M = ArtworkMaterials;

// 24 stays above ArtworkFonts::minimumHeight, which the fonts assert in debug builds.
constexpr float labelHeight = 24.0f;
constexpr float labelTracking = 0.08f;
// Upper and lower label rows give the vertical centres of the alternating track names.
constexpr float upperLabelRow = 200.0f;
constexpr float lowerLabelRow = 238.0f;
constexpr float slotWidth = 10.0f;
constexpr float slotOverhang = 18.0f; // beyond the handle's extreme middles

// The fader bay, symmetric about the panel's middle column.
const juce::Rectangle<float> bayArea{160.0f, 168.0f, 740.0f, 540.0f};

// value is a slider position from 0 to 1, placed on the row where the handle's middle sits for
// that value.
struct Tick
{
    float value;
    float length;
    float thickness;
};
constexpr std::array<Tick, 5> ticks{{{0.0f, 18.0f, 3.0f},
                                     {0.25f, 10.0f, 2.0f},
                                     {0.5f, 18.0f, 3.0f},
                                     {0.75f, 10.0f, 2.0f},
                                     {1.0f, 18.0f, 3.0f}}};

// The middle column of a track: left 231 gives 267.
float slotCentreX(int left)
{
    return (float)left + (float)L::trackWidth * 0.5f;
}
} // namespace

juce::Image BackgroundArtwork::render(const ArtworkFonts& fonts)
{
    // An RGB image has no alpha. drawPanel covers every pixel before anything else is drawn.
    auto image = M::makeImage(juce::Image::RGB, L::width, L::height);
    juce::Graphics g(image);
    drawPanel(g);
    drawCoveredBand(g);
    drawFaderBay(g, fonts);
    drawNamePlate(g, fonts);
    drawFootswitchSurround(g);
    return image;
}

void BackgroundArtwork::drawCoveredBand(juce::Graphics& g)
{
    // The top bar and the settings strip lie over these rows: a plain band, no texture, so that
    // nothing of the panel peeks out around them.
    g.setColour(P::band);
    // Rows 0 to 119 are the band. A dark line on rows 120 and 121 and a faint light line on rows
    // 122 and 123 form its lower edge.
    g.fillRect(0, 0, L::width, L::coveredBandHeight);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.fillRect(0, L::coveredBandHeight, L::width, 2);
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    g.fillRect(0, L::coveredBandHeight + 2, L::width, 2);
}

void BackgroundArtwork::drawPanel(juce::Graphics& g)
{
    // A fixed seed gives the same grain on every render.
    M::fillBrushed(g, {0, 0, L::width, L::height}, P::panelTop, P::panelBottom, 0x5eed0001);

    // The light from the top left leaves a broad, soft sheen on the metal.
    const juce::Point<float> light(0.0f, (float)L::coveredBandHeight);
    // A radial gradient centred on the left edge at row 120. Its 1100-pixel radius reaches past
    // the right edge at 1060.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.05f), light,
                                           juce::Colours::white.withAlpha(0.0f),
                                           light.translated(1100.0f, 0.0f), true));
    g.fillRect(0, 0, L::width, L::height);

    // Darker rim along the sides and the bottom edge of the faceplate.
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.fillRect(0, 0, 3, L::height);
    g.fillRect(L::width - 3, 0, 3, L::height);
    g.fillRect(0, L::height - 3, L::width, 3);

    constexpr float inset = 40.0f;
    constexpr float screwRadius = 13.0f;
    // Screws sit 40 in from each side, at rows 160 and 1260, which keeps the top pair clear of the
    // band.
    const float top = (float)L::coveredBandHeight + inset;
    const float bottom = (float)L::height - inset;
    for (auto centre :
         {juce::Point<float>(inset, top), juce::Point<float>((float)L::width - inset, top),
          juce::Point<float>(inset, bottom), juce::Point<float>((float)L::width - inset, bottom)})
        M::drawScrew(g, centre, screwRadius);
}

void BackgroundArtwork::drawFaderBay(juce::Graphics& g, const ArtworkFonts& fonts)
{
    // The recess goes down first, so ticks and slots are drawn on top of it.
    M::drawRecess(g, bayArea, 14.0f, P::bay, 24.0f);
    for (int left : L::trackLefts)
    {
        drawTicks(g, left);
        drawSlot(g, left);
    }
    drawScaleNumbers(g, fonts);
    drawLabels(g, fonts);
}

void BackgroundArtwork::drawSlot(juce::Graphics& g, int left)
{
    // The handle's middle runs from row 318 at value 1 to row 616 at value 0. With the overhang,
    // the slot spans rows 300 to 634.
    const float top = L::handleCentreY(1.0f) - slotOverhang;
    const float bottom = L::handleCentreY(0.0f) + slotOverhang;
    const juce::Rectangle<float> slot(slotCentreX(left) - slotWidth * 0.5f, top, slotWidth, bottom - top);
    M::drawRecess(g, slot, slotWidth * 0.5f, P::slot, 30.0f);
}

void BackgroundArtwork::drawTicks(juce::Graphics& g, int left)
{
    const float centre = slotCentreX(left);
    // Ticks start 12 pixels either side of the track's middle: half the slot's width plus 7 pixels
    // of clearance.
    const float gap = slotWidth * 0.5f + 7.0f;
    g.setColour(P::tick);
    for (const auto& tick : ticks)
    {
        // Centred on the handle's row. Value 0.5 gives row 467, so a 3-pixel tick starts at 465.5.
        const float y = L::handleCentreY(tick.value) - tick.thickness * 0.5f;
        g.fillRect(juce::Rectangle<float>(centre - gap - tick.length, y, tick.length, tick.thickness));
        g.fillRect(juce::Rectangle<float>(centre + gap, y, tick.length, tick.thickness));
    }
}

void BackgroundArtwork::drawScaleNumbers(juce::Graphics& g, const ArtworkFonts& fonts)
{
    const auto font = fonts.semiBold(labelHeight);
    const float firstLeft = (float)L::trackLefts.front();
    const float lastRight = (float)(L::trackLefts.back() + L::trackWidth);
    constexpr float width = 40.0f;
    constexpr float gap = 6.0f;
    for (const auto& tick : ticks)
    {
        // Only the long ticks, at 0, 0.5 and 1, get numbers; these read 0, 5 and 10.
        if (tick.length < 18.0f)
            continue;
        const auto text = juce::String(juce::roundToInt(tick.value * 10.0f));
        const float y = L::handleCentreY(tick.value) - labelHeight * 0.5f;
        // The left number ends 6 pixels before the first track, at 225. The right one starts 6
        // pixels past the last track's right edge, at 833.
        M::drawSpacedText(g, text, font, 0.0f, {firstLeft - gap - width, y, width, labelHeight},
                          juce::Justification::centredRight, P::tick);
        M::drawSpacedText(g, text, font, 0.0f, {lastRight + gap, y, width, labelHeight},
                          juce::Justification::centredLeft, P::tick);
    }
}

void BackgroundArtwork::drawLabels(juce::Graphics& g, const ArtworkFonts& fonts)
{
    // The slots are closer together than the longer names are wide, so the names alternate
    // between two rows; a short lead from the upper row runs down past the lower one.
    const auto font = fonts.semiBold(labelHeight);
    for (size_t i = 0; i < L::trackLefts.size(); ++i)
    {
        // Even indices take the upper row at 200 and odd ones the lower row at 238, so RATE is
        // upper and DEPTH is lower.
        const bool upper = i % 2 == 0;
        const float centre = slotCentreX(L::trackLefts[i]);
        const float row = upper ? upperLabelRow : lowerLabelRow;
        const juce::Rectangle<float> box(centre - 100.0f, row - labelHeight * 0.5f, 200.0f, labelHeight);
        M::drawSpacedText(g, L::trackLabels[i], font, labelTracking, box, juce::Justification::centred,
                          P::kitGrey);

        // Leads end 4 pixels above the track top, at 266. An upper label's lead starts at 218 and
        // runs past the lower row between its neighbours; a lower label's lead starts at 256.
        const float leadTop = row + labelHeight * 0.5f + 6.0f;
        const float leadBottom = (float)L::trackTop - 4.0f;
        g.setColour(P::tick.withAlpha(0.6f));
        g.fillRect(juce::Rectangle<float>(centre - 1.0f, leadTop, 2.0f, leadBottom - leadTop));
    }
}

void BackgroundArtwork::drawNamePlate(juce::Graphics& g, const ArtworkFonts& fonts)
{
    const auto nameFont = fonts.bold(64.0f);
    const juce::Rectangle<float> nameBox(0.0f, 736.0f, (float)L::width, 72.0f);
    // A copy 2 pixels lower, drawn first, gives the title its shadow.
    M::drawSpacedText(g, "Fondrel Cavindel", nameFont, 0.02f, nameBox.translated(0.0f, 2.0f),
                      juce::Justification::centred, juce::Colours::black.withAlpha(0.6f));
    M::drawSpacedText(g, "Fondrel Cavindel", nameFont, 0.02f, nameBox, juce::Justification::centred,
                      P::titleText);
    // Wide tracking of 0.3 at height 24 leaves 7.2 pixels after the last letter, which
    // drawSpacedText compensates for.
    M::drawSpacedText(g, "ROTARY SPEAKER", fonts.semiBold(labelHeight), 0.3f,
                      {0.0f, 814.0f, (float)L::width, 30.0f}, juce::Justification::centred,
                      P::kitGrey.withAlpha(0.7f));

    // The seam between the control section and the switch section, lit on its lower lip.
    constexpr int seam = 880;
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRect(3, seam, L::width - 6, 2);
    g.setColour(juce::Colours::white.withAlpha(0.06f));
    g.fillRect(3, seam + 2, L::width - 6, 1);
    g.setColour(P::orange);
    // A 72 x 4 mark centred on the seam at column 530, covering rows 879 to 882.
    g.fillRect(juce::Rectangle<float>(0.0f, 0.0f, 72.0f, 4.0f)
                   .withCentre({(float)L::width * 0.5f, (float)seam + 1.0f}));

    M::drawSpacedText(g, "Zemvia", fonts.semiBold(34.0f), 0.12f, {0.0f, 1216.0f, (float)L::width, 44.0f},
                      juce::Justification::centred, P::orange);
}

void BackgroundArtwork::drawFootswitchSurround(juce::Graphics& g)
{
    const juce::Point<float> origin((float)L::footswitchLeft, (float)L::footswitchTop);
    // The lamp's centre falls at (531, 980) and the switch well's centre at (531, 1062).
    const auto lamp = origin.translated(L::lampCentreX, L::lampCentreY);
    const auto well = origin.translated(L::switchCentreX, L::switchCentreY);

    // The well's radius of 54 leaves 12 pixels around the switch nut. Using the radius as the
    // corner makes the recess a circle.
    const float wellRadius = L::switchNutRadius + 12.0f;
    M::drawRecess(g, juce::Rectangle<float>(wellRadius * 2.0f, wellRadius * 2.0f).withCentre(well),
                  wellRadius, juce::Colour(0xff121214), 20.0f);

    // The bezel's radius of 19 rings the 12-pixel lamp. The dark disc reduced by 5 has radius 14,
    // just wider than the lamp.
    const float bezelRadius = L::lampRadius + 7.0f;
    const auto bezel = juce::Rectangle<float>(bezelRadius * 2.0f, bezelRadius * 2.0f).withCentre(lamp);
    M::drawShadow(g,
                  [&]
                  {
                      juce::Path p;
                      p.addEllipse(bezel);
                      return p;
                  }(),
                  juce::Colours::black.withAlpha(0.7f), 6, {1, 3});
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff8a898c), bezel.getX(), bezel.getY(),
                                           juce::Colour(0xff2a2a2c), bezel.getRight(), bezel.getBottom(),
                                           false));
    g.fillEllipse(bezel);
    g.setColour(juce::Colour(0xff0a0a0a));
    g.fillEllipse(bezel.reduced(5.0f));
}
