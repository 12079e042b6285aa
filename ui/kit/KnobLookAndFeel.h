#pragma once

#include "ui/kit/LookAndFeel.h"

namespace Zemvia
{
// The knob's drawing: ten short tick arcs around a round body with a straight pointer. The ticks
// brighten with the value (or dim, when reversed); the body lights up while the knob is hovered
// or dragged.
class KnobLookAndFeel : public LookAndFeel
{
public:
    // The knob's value box: a label that lets mouse-wheel turns pass it by unused.
    class SliderLabelComp : public juce::Label
    {
    public:
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    };

    // The knob keeps its body lit from the first drag movement until the drag ends, even when
    // the mouse leaves it meanwhile.
    void setDragging(bool dragging) { dragging_ = dragging; }
    bool isDragging() const { return dragging_; }
    void setTicksReversed(bool reversed) { ticksReversed_ = reversed; }

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox(juce::Slider& slider) override;

private:
    juce::Path createTicks(juce::Point<float> centre, float radius) const;
    float tickAlpha(float value) const;

    bool dragging_ = false;
    bool ticksReversed_ = false;
};
} // namespace Zemvia
