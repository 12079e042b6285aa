#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

namespace Zemvia
{
// The window sizes by name: a long and a short name per size, largest first.
class GuiSizeTable
{
public:
    GuiSizeTable();

    std::unordered_map<int, juce::String> sizeNameByIndex;
    juce::Array<juce::StringArray> sizeNames;

private:
    JUCE_LEAK_DETECTOR(GuiSizeTable)
};
} // namespace Zemvia
