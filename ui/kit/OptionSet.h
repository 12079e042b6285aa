#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

namespace Zemvia
{
// A titled set of four choices, also reachable by their one-based key.
struct OptionSet
{
    OptionSet(juce::StringArray optionNames, juce::String optionTitle);

    std::unordered_map<int, juce::String> nameByKey;
    juce::StringArray names;
    juce::String title;
};
} // namespace Zemvia
