#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// The factory presets: each one is the processor's initial values with a few parameters set,
// written as a user would type them (hertz, 0 to 10, percent, division labels, on/off).
struct FactoryPreset
{
    juce::String name;
    std::vector<std::pair<juce::String, juce::String>> settings; // parameter name, value
};

class FactoryPresetTable
{
public:
    static const std::vector<FactoryPreset>& getPresets();

private:
    FactoryPresetTable() = delete;
};
