/*
 * Checks a preset file name against the list's rules and the file system's byte limit, and returns
 * the user's message or empty text.
 */
#include "ui/presets/PresetFileName.h"

namespace Zemvia
{
int PresetFileName::maxNameBytes(const juce::String& extension)
{
    // One byte goes to the dot: for the extension "zcvdp" a name may take 255 - 1 - 5 = 249 bytes.
    return maxFileNameBytes - 1 - static_cast<int>(extension.getNumBytesAsUTF8());
}

juce::String PresetFileName::refusal(const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();
    if (name.trim().isEmpty())
        return "A preset needs a name: type one that is more than spaces.";
    // The list, like the file managers, leaves out names that start with a dot.
    if (name.startsWithChar('.'))
        return "A preset name cannot start with a dot: the preset list would not show it.";

    // getFileExtension includes the dot, which is stripped here so that it is not counted twice.
    const int limit = maxNameBytes(file.getFileExtension().trimCharactersAtStart("."));
    const auto bytes = static_cast<int>(name.getNumBytesAsUTF8());
    if (bytes > limit)
        return "A preset name can have at most " + juce::String(limit) +
               " bytes (letters beyond plain ASCII take two to four each). This one has " +
               juce::String(bytes) + ".";
    return {};
}
} // namespace Zemvia
