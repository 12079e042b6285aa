#pragma once

#include "ui/kit/LookAndFeel.h"

// A small rotary knob for left/right controls: ten tick marks around a round body with a black
// pointer. The ticks of the half the value has turned towards brighten with the distance from
// the centre position, so the knob shows at a glance which side it leans to.
class LookAndFeelLR : public Zemvia::LookAndFeel
{
public:
    LookAndFeelLR() = default;

    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The body is white whatever the mouse does.
    bool bodyAlwaysWhite_ = false;
    // The ticks are brightest at the centre position and fade towards the ends.
    bool ticksBrightAtCentre_ = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LookAndFeelLR)
};
