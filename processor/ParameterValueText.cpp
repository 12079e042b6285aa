#include "ParameterValueText.h"

#include "engine/ParameterMappings.h"

#include <cmath>

namespace
{
// A host may ask for the text of any float; a value that is not a number reads as 0.
float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

juce::String limitLength(const juce::String& text, int maximumStringLength)
{
    return maximumStringLength > 0 ? text.substring(0, maximumStringLength) : text;
}
} // namespace

juce::String rateValueText(float value, int maximumStringLength)
{
    return limitLength(juce::String(freeRateHz(finiteOrZero(value)), 2), maximumStringLength);
}

juce::String tenfoldValueText(float value, int maximumStringLength)
{
    return limitLength(juce::String(finiteOrZero(value) * 10.0f, 2), maximumStringLength);
}

juce::String crossoverValueText(float value, int maximumStringLength)
{
    return limitLength(juce::String(juce::roundToInt(crossoverFrequencyHz(finiteOrZero(value)))),
                       maximumStringLength);
}

juce::String mixValueText(float value, int maximumStringLength)
{
    // The two numbers are cut, the fixed words stay whole: the text can be longer than asked.
    const float v = finiteOrZero(value);
    const auto dry = limitLength(juce::String(juce::roundToInt((1.0f - v) * 100.0f)), maximumStringLength);
    const auto wet = limitLength(juce::String(juce::roundToInt(v * 100.0f)), maximumStringLength);
    return "Dry: " + dry + "%, Wet: " + wet + "%";
}

juce::String widthValueText(float value, int maximumStringLength)
{
    return limitLength(juce::String(juce::roundToInt(finiteOrZero(value) * 100.0f)), maximumStringLength);
}
