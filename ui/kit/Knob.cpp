/*
 * Sets up a rotary slider with no text box, using its own look-and-feel. It tells that
 * look-and-feel when a drag starts moving and when it ends, so the body stays lit for the whole
 * drag.
 */
#include "ui/kit/Knob.h"

namespace Zemvia
{
namespace
{
// The single-precision value of 0.001, as the host sees the step.
constexpr double valueInterval = 0.0010000000474974513;
} // namespace

Knob::Knob()
    : juce::Slider(juce::String())
{
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    setRange(0.0, 1.0, valueInterval);
    setLookAndFeel(&lookAndFeel_);
    onDragEnd = [this] { lookAndFeel_.setDragging(false); };
}

Knob::~Knob()
{
    // Needed because the member look-and-feel is destroyed before the Slider base that still
    // points at it.
    setLookAndFeel(nullptr);
}

void Knob::mouseDrag(const juce::MouseEvent& e)
{
    juce::Slider::mouseDrag(e);
    lookAndFeel_.setDragging(true);
}

void Knob::setTicksReversed(bool reversed)
{
    lookAndFeel_.setTicksReversed(reversed);
}
} // namespace Zemvia
