#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the program slots and the patch XML need to know about one host parameter: its name
// (the key in documents), how its value is encoded (maxValue 0 = switch, otherwise a number
// scaled by maxValue; isInteger for the division choice) and the value it started with.
struct ParameterInfo
{
    int parameterIndex = 0;
    juce::String name;
    int maxValue = 0;
    bool isInteger = false;
    float initialValue = 0.0f;

    // Builds the record from a freshly created parameter, which still holds its default.
    static ParameterInfo fromParameter(const juce::AudioProcessorParameter& parameter, int index);

    // The initial value as a normalised 0..1 value, the form in which slots hold it.
    float getNormalisedInitialValue() const;
};
