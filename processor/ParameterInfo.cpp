/*
 * Builds the per-parameter record from a just-created host parameter while it still holds its
 * default, and turns scaled initial values back into the normalised form the slots hold.
 */
#include "ParameterInfo.h"

ParameterInfo ParameterInfo::fromParameter(const juce::AudioProcessorParameter& parameter, int index)
{
    ParameterInfo info;
    info.parameterIndex = index;
    info.name = parameter.getName(1024);

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(&parameter))
    {
        // A choice's maxValue is its last index, and its initial value is the index itself rather
        // than a normalised value.
        info.maxValue = choice->choices.size() - 1;
        info.isInteger = true;
        info.initialValue = static_cast<float>(choice->getIndex());
    }
    else if (auto* floatParameter = dynamic_cast<const juce::AudioParameterFloat*>(&parameter))
    {
        const auto& range = floatParameter->getNormalisableRange();
        // The larger range end is truncated to int; for the 0..1 range every float here uses, this
        // is 1.
        info.maxValue = static_cast<int>(juce::jmax(range.start, range.end));
        info.isInteger = false;
        info.initialValue = floatParameter->get();
    }
    else
    {
        // Switches, and anything else that only knows a normalised value.
        info.maxValue = 0;
        info.isInteger = false;
        // Rounds to exactly 0 or 1.
        info.initialValue = parameter.getValue() >= 0.5f ? 1.0f : 0.0f;
    }

    return info;
}

float ParameterInfo::getNormalisedInitialValue() const
{
    // maxValue 0 marks a switch, whose 0 or 1 is already normalised; a choice with no labels has
    // maxValue -1 and yields 0.
    if (maxValue == 0)
        return initialValue;
    if (maxValue < 0)
        return 0.0f;
    return normaliseNumber(initialValue);
}

float ParameterInfo::normaliseNumber(float number) const
{
    const auto maximum = static_cast<float>(maxValue);
    // A choice's last index 3 becomes 3 / 3.000001, just under 1, matching what hosts store.
    return number / (isInteger ? maximum + 0.000001f : maximum);
}
