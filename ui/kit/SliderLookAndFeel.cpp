/*
 * Draws the kit's horizontal slider in three steps: a background track across the full width, a
 * value track whose shape and colour follow the mode, and then a round thumb at sliderPos. The
 * thumb is drawn last so it covers both tracks. Track thickness is a fraction of the height,
 * capped at maxTrackWidth. Balance gets a thicker track and a thumb 1.5 times larger.
 */
#include "ui/kit/SliderLookAndFeel.h"

#include "ui/kit/BalanceColours.h"
#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia
{
namespace
{
constexpr float maxTrackWidth = 6.0f;

void strokeLine(juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float width)
{
    juce::Path line;
    line.startNewSubPath(from);
    line.lineTo(to);
    g.strokePath(line,
                 juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void SliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float, float, juce::Slider::SliderStyle,
                                         juce::Slider& slider)
{
    const bool balance = mode_ == balanceMode;
    // At a height of 15, gain and pan get a track width of 3.75 and balance about 5. Pan and gain
    // reach the cap of 6 at a height of 24, balance at 19.
    const float lineWidth = std::min(static_cast<float>(height) * (balance ? 0.333f : 0.25f), maxTrackWidth);
    const float centreY = static_cast<float>(y) + static_cast<float>(height) * 0.5f;
    const juce::Line<float> track(static_cast<float>(x), centreY, static_cast<float>(x + width), centreY);

    g.setColour(slider.findColour(juce::Slider::backgroundColourId));
    strokeLine(g, track.getStart(), track.getEnd(), lineWidth);

    drawValueTrack(g, track, sliderPos, lineWidth, slider);

    const float thumb = static_cast<float>(getSliderThumbRadius(slider)) * (balance ? 1.5f : 1.0f);
    g.setColour(slider.findColour(juce::Slider::thumbColourId));
    g.fillEllipse(juce::Rectangle<float>(thumb, thumb).withCentre({sliderPos, centreY}));
}

void SliderLookAndFeel::drawValueTrack(juce::Graphics& g, juce::Line<float> track, float sliderPos,
                                       float lineWidth, juce::Slider& slider) const
{
    // The point takes the track's own y, so the value track lies on the same line.
    const juce::Point<float> position(sliderPos, track.getStartY());
    switch (mode_)
    {
        case gainMode:
            g.setColour(slider.findColour(juce::Slider::trackColourId));
            strokeLine(g, track.getStart(), position, lineWidth);
            break;
        case panMode:
            // Pan fills from the thumb to the centre: light blue left of 0.5, pink-red at or right
            // of it. At exactly 0.5 the line has no length.
            g.setColour(slider.getValue() < 0.5 ? paletteLightBlue : palettePinkRed);
            strokeLine(g, position, track.getPointAlongLineProportionally(0.5f), lineWidth);
            break;
        case balanceMode:
        {
            BalanceColours colours;
            // BalanceColours picks the pair from the value. colours[0] paints left of the thumb
            // and colours[1] right of it.
            colours.update(static_cast<float>(slider.getValue()));
            g.setColour(*colours.colours[0]);
            strokeLine(g, track.getStart(), position, lineWidth);
            g.setColour(*colours.colours[1]);
            strokeLine(g, position, track.getEnd(), lineWidth);
            break;
        }
        default:
            break;
    }
}
} // namespace Zemvia
