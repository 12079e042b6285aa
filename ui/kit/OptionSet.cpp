#include "ui/kit/OptionSet.h"

namespace Zemvia
{
OptionSet::OptionSet(juce::StringArray optionNames, juce::String optionTitle)
    : names(std::move(optionNames))
    , title(std::move(optionTitle))
{
    // Keys count from one, so key k names the k-th option.
    for (int key = names.size(); key >= 1; --key)
        nameByKey.emplace(key, names[key - 1]);
}
} // namespace Zemvia
