/*
 * Draws a knob whose ten ticks split into a left five and a right five. Each half's opacity
 * follows how far the value has moved from 0.5 toward its side. The body is white when
 * bodyAlwaysWhite_ is set or the mouse is over it, and otherwise grey. The pointer is a black bar
 * rotated to the slider's angle.
 */
#include "ui/kit/LookAndFeelLR.h"

#include "ui/kit/GuiKitHeaderConstants.h"

namespace
{
constexpr int tickCount = 10;
constexpr float tickSpacing = 0.5235988f;     // 30 degrees
constexpr float firstTickAngle = -2.3561945f; // -135 degrees
constexpr float tickHalfLength = 0.19896755f;
constexpr float tickGap = 4.0f;
constexpr float tickThickness = 2.5f;
constexpr float pointerWidth = 2.5f;
constexpr float dimAlpha = 0.333f;
constexpr float brightAlpha = 1.0f;
} // namespace

void LookAndFeelLR::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto radius = static_cast<float>(juce::jmin(width / 2, height / 2) - 6);
    const auto centreX = static_cast<float>(x) + static_cast<float>(width) * 0.5f;
    const auto centreY = static_cast<float>(y) + static_cast<float>(height) * 0.5f;
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    juce::Path left, right;
    for (int i = 0; i < tickCount; ++i)
    {
        // Ticks 0 to 4 sit left of twelve o'clock (the last at -15 degrees) and ticks 5 to 9 sit
        // right of it (the first at +15).
        auto& side = i < tickCount / 2 ? left : right;
        side.addCentredArc(centreX, centreY, radius + tickGap, radius + tickGap,
                           static_cast<float>(i) * tickSpacing + firstTickAngle, -tickHalfLength,
                           tickHalfLength, true);
    }

    // ticksBrightAtCentre_ swaps the ends, so both halves are brightest at 0.5 and dim outward.
    const float low = ticksBrightAtCentre_ ? brightAlpha : dimAlpha;
    const float high = ticksBrightAtCentre_ ? dimAlpha : brightAlpha;
    const auto value = static_cast<float>(slider.getValue());
    // Each half moves from low toward high only as the value leaves 0.5 on its side: at 0.25 the
    // left is halfway (about 0.667 by default) while the right stays low. At 0.5 both halves are
    // low.
    const float leftAlpha = low + (high - low) * (value < 0.5f ? 1.0f - 2.0f * value : 0.0f);
    const float rightAlpha = low + (high - low) * (value > 0.5f ? 2.0f * (value - 0.5f) : 0.0f);

    const juce::PathStrokeType stroke(tickThickness);
    g.setColour(Zemvia::paletteGrey.withAlpha(leftAlpha));
    g.strokePath(left, stroke);
    g.setColour(Zemvia::paletteGrey.withAlpha(rightAlpha));
    g.strokePath(right, stroke);

    // There is no dragging flag here, so only bodyAlwaysWhite_ or hover lights the body.
    g.setColour(bodyAlwaysWhite_ || slider.isMouseOver() ? juce::Colours::white : Zemvia::paletteGrey);
    g.fillEllipse(centreX - radius, centreY - radius, radius * 2.0f, radius * 2.0f);

    juce::Path pointer;
    pointer.addRectangle(-pointerWidth * 0.5f, -radius, pointerWidth, radius);
    g.setColour(juce::Colours::black);
    g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(centreX, centreY));
}
