/*
 * Passes each value change of one slider to assign_ inside a ParameterChangeGesture: one kept in
 * drag_ from drag start to drag end, or a temporary one for a change outside a drag.
 */
#include "ui/editor/SliderParameterBinding.h"

SliderParameterBinding::SliderParameterBinding(juce::Slider& slider, juce::AudioProcessorParameter& parameter,
                                               Assign assign)
    : slider_(slider)
    , parameter_(parameter)
    , assign_(std::move(assign))
{
    slider_.addListener(this);
}

SliderParameterBinding::~SliderParameterBinding()
{
    slider_.removeListener(this);
}

void SliderParameterBinding::sliderValueChanged(juce::Slider*)
{
    if (drag_.has_value())
    {
        assign_(slider_.getValue());
        return;
    }
    // No drag is open, so this gesture lasts for this one assignment only.
    const ParameterChangeGesture gesture(parameter_);
    assign_(slider_.getValue());
}

void SliderParameterBinding::sliderDragStarted(juce::Slider*)
{
    if (!drag_.has_value())
        drag_.emplace(parameter_);
}

void SliderParameterBinding::sliderDragEnded(juce::Slider*)
{
    drag_.reset();
}
