/*
 * Turns the text a user gives for one processor parameter into a normalised value from 0 to 1, or
 * an error message naming the parameter. parse picks a path by the parameter's kind: the
 * normalised flag takes a plain number, switches take on/off words, choices take one of their
 * labels, and anything else goes to parseDisplayNumber. parseDisplayNumber uses the host parameter
 * table for the display range, the unit and the mapping back to normalised. find and describe walk
 * the processor's parameters in order, and describe uses the same table, so its listed ranges are
 * the ones parse checks.
 */
#include "ParameterValueParser.h"

#include "StrictNumber.h"
#include "processor/ParameterValueText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
using StrictNumber::parseDouble;

// Drops a unit the user may have typed after the number ("5.2Hz", "60 %").
juce::String withoutUnit(const juce::String& text, const char* unit)
{
    // The unit is matched ignoring case and the text is trimmed both before and after it is
    // dropped, so "5.2hz" and "60 %" both give a bare number; an empty unit drops nothing.
    auto trimmed = text.trim();
    const juce::String unitText(unit);
    if (unitText.isNotEmpty() && trimmed.endsWithIgnoreCase(unitText))
        trimmed = trimmed.dropLastCharacters(unitText.length()).trim();
    return trimmed;
}

// The table entry of one of our number parameters, by the name the host shows; null for
// anything else.
const ParameterFacts* numberFactsFor(const juce::String& name)
{
    // An unknown name gives a negative index; a known switch or choice is not a number either, so
    // both give null and the caller falls back to its defaults.
    const int index = HostParameterTable::find(name.toStdString());
    if (index < 0 || HostParameterTable::at(index).kind != ParameterKind::number)
        return nullptr;
    return &HostParameterTable::at(index);
}

// Lets a value a hair past a float range bound through, e.g. 10.0000005 against a maximum of 10;
// anything further out is refused.
constexpr float rangeTolerance = 1.0e-6f;
} // namespace

juce::String ParameterValueParser::nameOf(const juce::AudioProcessorParameter& parameter)
{
    // 256 is the longest name asked for; longer names come back cut to that length.
    return parameter.getName(256);
}

juce::AudioProcessorParameter* ParameterValueParser::find(juce::AudioProcessor& processor,
                                                          const juce::String& name)
{
    // Each parameter is tried by name, then by ID, and the first one in processor order that
    // matches either way is returned.
    for (auto* parameter : processor.getParameters())
    {
        if (nameOf(*parameter) == name)
            return parameter;
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter))
            if (withId->paramID == name)
                return parameter;
    }
    return nullptr;
}

ParameterValueParser::Result ParameterValueParser::parse(const juce::AudioProcessorParameter& parameter,
                                                         const juce::String& text, bool normalised)
{
    Result result;
    const auto name = nameOf(parameter);

    // A normalised value is a bare number: no unit is dropped, so "0.5Hz" is refused, and 0 and 1
    // themselves are accepted.
    if (normalised)
    {
        double value = 0.0;
        if (!parseDouble(text, value))
            result.error = "\"" + text + "\" is not a number (parameter " + name + ")";
        else if (value < 0.0 || value > 1.0)
            result.error = "normalised value " + text + " of " + name + " is outside 0 to 1";
        else
            result.normalisedValue = static_cast<float>(value);
        return result;
    }

    if (parameter.isBoolean())
    {
        // Trimmed and lowercased, so "ON" and " yes " are accepted; any other number, such as 2,
        // is refused rather than read as on.
        const auto word = text.trim().toLowerCase();
        if (word == "1" || word == "on" || word == "true" || word == "yes")
            result.normalisedValue = 1.0f;
        else if (word == "0" || word == "off" || word == "false" || word == "no")
            result.normalisedValue = 0.0f;
        else
            result.error = "switch " + name + " takes 1/0, on/off or true/false, not \"" + text + "\"";
        return result;
    }

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(&parameter))
    {
        // The trimmed text must equal a label, ignoring case; its index goes through the
        // parameter's own range, so with four labels index 2 gives 2/3.
        const int index = choice->choices.indexOf(text.trim(), true);
        if (index < 0)
            result.error = "\"" + text + "\" is not one of the choices of " + name + ": " +
                           choice->choices.joinIntoString(" ");
        else
            result.normalisedValue = choice->convertTo0to1(static_cast<float>(index));
        return result;
    }

    return parseDisplayNumber(parameter, text);
}

ParameterValueParser::Result
ParameterValueParser::parseDisplayNumber(const juce::AudioProcessorParameter& parameter,
                                         const juce::String& text)
{
    Result result;
    const auto name = nameOf(parameter);

    const auto* facts = numberFactsFor(name);
    // Without a table entry the display range is 0 to 1 with no unit, so the number is taken as
    // the value itself.
    const auto range = facts != nullptr ? displayRangeOf(*facts) : DisplayRange{"", 0.0f, 1.0f};

    double value = 0.0;
    if (!parseDouble(withoutUnit(text, range.unit), value))
    {
        result.error = "\"" + text + "\" is not a number (parameter " + name + ")";
        return result;
    }

    const auto unitSuffix =
        juce::String(range.unit).isEmpty() ? juce::String() : " " + juce::String(range.unit);
    // The display range is checked first, so a value outside it is refused rather than limited,
    // whichever mapping follows.
    if (value < range.minimum - rangeTolerance || value > range.maximum + rangeTolerance)
    {
        result.error = "value " + text + " of " + name + " is outside " + juce::String(range.minimum) +
                       " to " + juce::String(range.maximum) + unitSuffix;
        return result;
    }

    // A parameter with neither a table entry nor a range of its own keeps the number, already
    // within 0 to 1, as its normalised value.
    double normalisedValue = value;
    if (facts != nullptr)
    {
        normalisedValue = normalisedFromDisplay(*facts, value);
    }
    else if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*>(&parameter))
    {
        // A parameter without a display mapping of ours: its plain value, through its own range.
        const auto& plainRange = ranged->getNormalisableRange();
        // This is reached only after the number has passed the default 0 to 1 check, so it must
        // lie inside both that and the plain range.
        if (value < plainRange.start || value > plainRange.end)
        {
            result.error = "value " + text + " of " + name + " is outside " + juce::String(plainRange.start) +
                           " to " + juce::String(plainRange.end);
            return result;
        }
        normalisedValue = ranged->convertTo0to1(static_cast<float>(value));
    }

    // Keeps the result within 0 to 1 when a value let through by the tolerance maps just past
    // either end.
    result.normalisedValue = juce::jlimit(0.0f, 1.0f, static_cast<float>(normalisedValue));
    return result;
}

juce::String ParameterValueParser::describe(const juce::AudioProcessor& processor)
{
    juce::String text;
    for (auto* parameter : processor.getParameters())
    {
        const auto name = nameOf(*parameter);
        juce::String accepted;
        if (parameter->isBoolean())
        {
            accepted = "on/off (1/0)";
        }
        else if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(parameter))
        {
            // Switches are tested before choices, and choices before the table, in the same order
            // parse uses.
            accepted = choice->choices.joinIntoString(" ");
        }
        else if (const auto* facts = numberFactsFor(name))
        {
            const auto range = displayRangeOf(*facts);
            accepted = juce::String(range.minimum) + " to " + juce::String(range.maximum) +
                       (juce::String(range.unit).isEmpty() ? juce::String() : " " + juce::String(range.unit));
        }
        else
            accepted = "0 to 1";

        const auto current = parameter->getCurrentValueAsText() +
                             (parameter->getLabel().isEmpty() ? juce::String() : " " + parameter->getLabel());
        // The names and ranges are padded to fixed columns, but longer text is not cut, so such a
        // row runs past its column.
        text << name.paddedRight(' ', 18) << accepted.paddedRight(' ', 24) << " now " << current << "\n";
    }
    return text;
}
