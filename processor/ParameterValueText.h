#pragma once

#include "HostParameterTable.h"

#include <juce_core/juce_core.h>

// Value-to-text functions of the host parameters. Each takes the parameter's plain value (for
// these parameters the normalised 0..1 value) and the host's maximum text length; a maximum of
// 0 or less means "no limit".
juce::String rateValueText(float value, int maximumStringLength);
juce::String tenfoldValueText(float value, int maximumStringLength);
juce::String crossoverValueText(float value, int maximumStringLength);
juce::String mixValueText(float value, int maximumStringLength);
juce::String widthValueText(float value, int maximumStringLength);

using ValueTextFunction = juce::String (*)(float value, int maximumStringLength);

// The host text function of a display; null where the framework's own text is the one shown
// (switches, the division's label).
ValueTextFunction valueTextFunctionFor(ValueDisplay display);

// The text the host shows for a normalised value of the parameter, whatever its kind.
juce::String valueTextFor(const ParameterFacts& facts, float normalisedValue, int maximumStringLength = 0);

// The numbers people type for a number parameter: its unit and the two ends of its range, in
// the units of its value text (the rate 0 to 20 Hz, the mix 0 to 100 wet percent ...).
struct DisplayRange
{
    const char* unit;
    float minimum;
    float maximum;
};
DisplayRange displayRangeOf(const ParameterFacts& facts);

// Text to value: the normalised value of a number typed in display units, through the inverse
// of the value text's own mapping (double precision; the result is not limited to 0..1).
double normalisedFromDisplay(const ParameterFacts& facts, double displayValue);
