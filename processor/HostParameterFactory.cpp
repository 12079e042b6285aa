/*
 * Turns one entry of the parameter table into the framework parameter the host sees. Switches
 * become booleans, and the division choice takes its labels from the division table. Every other
 * kind falls through to a normalised float with the entry's unit label and value text.
 */
#include "HostParameterFactory.h"

#include "ParameterValueText.h"

namespace
{
juce::StringArray divisionLabels()
{
    juce::StringArray labels;
    for (const auto& division : SyncDivisionTable::divisions)
        labels.add(division.label);
    return labels;
}
} // namespace

std::unique_ptr<juce::RangedAudioParameter> HostParameterFactory::create(const ParameterFacts& facts)
{
    // Every parameter carries version hint 1 beside the table's stable identifier.
    const juce::ParameterID id{facts.id, 1};

    switch (facts.kind)
    {
        case ParameterKind::onOff:
            // A switch starts on when its default is 0.5 or more, so the table's 1.0 gives on.
            return std::make_unique<juce::AudioParameterBool>(id, facts.name, facts.defaultValue >= 0.5f,
                                                              juce::AudioParameterBoolAttributes());
        case ParameterKind::choice:
            jassert(facts.numChoices == SyncDivisionTable::numDivisions);
            // The default index is rounded from the table's float, e.g. 3.0 selects the fourth
            // label.
            return std::make_unique<juce::AudioParameterChoice>(id, facts.name, divisionLabels(),
                                                                juce::roundToInt(facts.defaultValue),
                                                                juce::AudioParameterChoiceAttributes());
        case ParameterKind::number:
            // Numbers leave the switch and share the float construction below.
            break;
    }

    return std::make_unique<juce::AudioParameterFloat>(
        id, facts.name, numberRange(), facts.defaultValue,
        juce::AudioParameterFloatAttributes()
            .withLabel(facts.label)
            .withStringFromValueFunction(valueTextFunctionFor(facts.display)));
}
