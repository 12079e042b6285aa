#pragma once

#include "HostParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Creates the framework parameter object of one table entry: a switch, a float over 0..1 with
// its value text and label, or the division choice.
class HostParameterFactory
{
public:
    static std::unique_ptr<juce::RangedAudioParameter> create(const ParameterFacts& facts);

    // Every float parameter's range: normalised values, in steps of 0.00001.
    static juce::NormalisableRange<float> numberRange() { return {0.0f, 1.0f, 0.00001f}; }
};
