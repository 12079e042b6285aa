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

    // A number of this parameter's own scale (a division index, or a value up to maxValue) as a
    // normalised value, not limited; for numbers only (maxValue > 0). The one decode of initial
    // values, documents and the modified mark. A division index is divided by a hair more than
    // the highest index: slots and hosts hold exactly the values this gives.
    float normaliseNumber(float number) const;
};
