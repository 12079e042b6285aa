#pragma once

#include "ui/editor/ParameterChangeGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

// Hands the user's moves of a slider to a host parameter, inside change gestures: a drag, a
// wheel step and a double-click reset are each one gesture, from the slider's drag start to its
// drag end; a change that arrives outside a drag is a gesture of its own. Values the editor sets
// without notification (its refresh from the host) reach neither the parameter nor the host.
class SliderParameterBinding : private juce::Slider::Listener
{
public:
    // Assigns the slider's value to the parameter, in the parameter's own terms.
    using Assign = std::function<void(double sliderValue)>;

    SliderParameterBinding(juce::Slider& slider, juce::AudioProcessorParameter& parameter, Assign assign);
    // Ends a gesture still open (the editor closes during a drag).
    ~SliderParameterBinding() override;

private:
    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;

    juce::Slider& slider_;
    juce::AudioProcessorParameter& parameter_;
    Assign assign_;
    std::optional<ParameterChangeGesture> drag_;

    JUCE_DECLARE_NON_COPYABLE(SliderParameterBinding)
};
