/*
 * Turns a parameter's normalised value into the text a host shows, and a typed number back into a
 * normalised value. Each display kind gets a formatter, a range in its own units and an inverse
 * mapping, all chosen by switching on the same ValueDisplay. The number formatters replace
 * non-numbers with 0 through finiteOrZero and cut their text with limitLength. Switches and
 * divisions have no formatter, so valueTextFor handles them after valueTextFunctionFor returns
 * null.
 */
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

// Cuts from the start: a limit of 3 turns "12.34" into "12.", and a limit of 0 or less returns the
// text whole.
juce::String limitLength(const juce::String& text, int maximumStringLength)
{
    return maximumStringLength > 0 ? text.substring(0, maximumStringLength) : text;
}

juce::String divisionText(float normalisedValue, int maximumStringLength)
{
    // The value is scaled to the table's index range and held inside it, so a value above 1 shows
    // the last label and a non-number shows the first; rounding then picks the nearest index.
    const auto scaled = juce::jlimit(0.0f, SyncDivisionTable::maxIndex,
                                     finiteOrZero(normalisedValue) * SyncDivisionTable::maxIndex);
    return limitLength(SyncDivisionTable::labelForIndex(juce::roundToInt(scaled)), maximumStringLength);
}
} // namespace

juce::String rateValueText(float value, int maximumStringLength)
{
    return limitLength(juce::String(freeRateHz(finiteOrZero(value)), 2), maximumStringLength);
}

juce::String tenfoldValueText(float value, int maximumStringLength)
{
    // Two fixed decimals: 0.37 shows as "3.70".
    return limitLength(juce::String(finiteOrZero(value) * 10.0f, 2), maximumStringLength);
}

juce::String crossoverValueText(float value, int maximumStringLength)
{
    // Rounded to whole hertz, with no decimals.
    return limitLength(juce::String(juce::roundToInt(crossoverFrequencyHz(finiteOrZero(value)))),
                       maximumStringLength);
}

juce::String mixValueText(float value, int maximumStringLength)
{
    // The two numbers are cut, the fixed words stay whole: the text can be longer than asked.
    const float v = finiteOrZero(value);
    // Dry and wet add up to 100 before rounding: 0.25 gives "Dry: 75%, Wet: 25%".
    const auto dry = limitLength(juce::String(juce::roundToInt((1.0f - v) * 100.0f)), maximumStringLength);
    const auto wet = limitLength(juce::String(juce::roundToInt(v * 100.0f)), maximumStringLength);
    return "Dry: " + dry + "%, Wet: " + wet + "%";
}

juce::String widthValueText(float value, int maximumStringLength)
{
    // 0.5 shows as "50"; the percent sign comes from displayRangeOf's unit, not from this text.
    return limitLength(juce::String(juce::roundToInt(finiteOrZero(value) * 100.0f)), maximumStringLength);
}

ValueTextFunction valueTextFunctionFor(ValueDisplay display)
{
    switch (display)
    {
        case ValueDisplay::rateHz:
            return rateValueText;
        case ValueDisplay::tenfold:
            return tenfoldValueText;
        case ValueDisplay::crossoverHz:
            return crossoverValueText;
        case ValueDisplay::mixPercent:
            return mixValueText;
        case ValueDisplay::widthPercent:
            return widthValueText;
        case ValueDisplay::onOff:
        case ValueDisplay::division:
            break;
    }
    // Reached for switches and divisions, which valueTextFor then handles itself.
    return nullptr;
}

juce::String valueTextFor(const ParameterFacts& facts, float normalisedValue, int maximumStringLength)
{
    if (const auto function = valueTextFunctionFor(facts.display))
        return function(normalisedValue, maximumStringLength);
    // Division labels come from the table rather than from a formatter, so they are checked only
    // after the function lookup has returned null.
    if (facts.display == ValueDisplay::division)
        return divisionText(normalisedValue, maximumStringLength);
    // The framework's switch text: on from 0.5.
    return normalisedValue >= 0.5f ? "On" : "Off";
}

DisplayRange displayRangeOf(const ParameterFacts& facts)
{
    switch (facts.display)
    {
        case ValueDisplay::rateHz:
            return {"Hz", freeRateHz(0.0f), freeRateHz(1.0f)};
        case ValueDisplay::crossoverHz:
            return {"Hz", crossoverFrequencyHz(0.0f), crossoverFrequencyHz(1.0f)};
        case ValueDisplay::tenfold:
            return {"", 0.0f, 10.0f};
        case ValueDisplay::mixPercent:
        case ValueDisplay::widthPercent:
            return {"%", 0.0f, 100.0f};
        case ValueDisplay::onOff:
        case ValueDisplay::division:
            break;
    }
    // Switches and divisions have no unit and keep the normalised 0..1 range.
    return {"", 0.0f, 1.0f};
}

double normalisedFromDisplay(const ParameterFacts& facts, double displayValue)
{
    // The inverses of the shared mappings of engine/ParameterMappings.h.
    switch (facts.display)
    {
        case ValueDisplay::rateHz:
            // Traced: 0 Hz gives log(1)/log(9) = 0, and 20 Hz gives 20 / 2.5 + 1 = 9, so
            // log(9)/log(9) = 1.
            return std::log(displayValue / (0.125 * 20.0) + 1.0) / std::log(9.0);
        case ValueDisplay::crossoverHz:
            // 10 Hz makes the term inside the log 1 and so gives 0.
            return std::log((displayValue - 10.0) / 990.0 / 24.2600975 + 1.0) / std::log(1.04121995);
        case ValueDisplay::tenfold:
        case ValueDisplay::mixPercent:
        case ValueDisplay::widthPercent:
            // Divides by the top of the range: a typed mix of 50 gives 0.5, and a typed 4 for a
            // tenfold parameter gives 0.4.
            return displayValue / static_cast<double>(displayRangeOf(facts).maximum);
        case ValueDisplay::onOff:
        case ValueDisplay::division:
            break;
    }
    // Switches and divisions pass through unchanged, matching their 0..1 range from
    // displayRangeOf.
    return displayValue;
}
