#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One change gesture on a host parameter, from construction to destruction: the host learns
// that the user has taken hold of a control before the first value arrives and that they let
// go after the last one. Hosts need both for touch automation and for undo, and a VST3 host
// expects every edit between the two.
class ParameterChangeGesture
{
public:
    explicit ParameterChangeGesture(juce::AudioProcessorParameter& parameter)
        : parameter_(parameter)
    {
        parameter_.beginChangeGesture();
    }

    ~ParameterChangeGesture() { parameter_.endChangeGesture(); }

private:
    juce::AudioProcessorParameter& parameter_;

    JUCE_DECLARE_NON_COPYABLE(ParameterChangeGesture)
};
