#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Reads a value for one of the processor's parameters the way a user writes it: in the units
// the host shows (hertz for the rate and the crossover, 0 to 10 for the tenfold knobs, percent
// for mix and width, the division label for the sync choice, on/off for switches), or as the
// normalised value 0 to 1. Refuses text that is not a value and values outside the range
// rather than limiting them.
class ParameterValueParser
{
public:
    struct Result
    {
        float normalisedValue = 0.0f;
        juce::String error; // empty on success

        bool ok() const { return error.isEmpty(); }
    };

    static Result parse(const juce::AudioProcessorParameter& parameter, const juce::String& text,
                        bool normalised);

    // The parameter's name as hosts show it ("rate", "syncOn" ...).
    static juce::String nameOf(const juce::AudioProcessorParameter& parameter);

    // Finds a parameter by name or by its ID ("FCvd_000200"); nullptr when there is none.
    static juce::AudioProcessorParameter* find(juce::AudioProcessor& processor, const juce::String& name);

    // One line per parameter: name, accepted range in display units, current value text.
    static juce::String describe(const juce::AudioProcessor& processor);

private:
    // A number in the units of the parameter's value text, through the processor's parameter
    // table (range, unit and the mapping back to a normalised value).
    static Result parseDisplayNumber(const juce::AudioProcessorParameter& parameter,
                                     const juce::String& text);
};
