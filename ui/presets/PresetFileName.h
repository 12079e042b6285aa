#pragma once

#include <juce_core/juce_core.h>

namespace Zemvia
{
// The names a preset is saved under: only names that the preset list shows and that the file
// system holds, checked before anything is written, so that every preset saved can be found
// again. A name is the file's name without its extension ("Warm.v2" for "Warm.v2.zcvdp").
class PresetFileName
{
public:
    // The bytes of one file name on the file systems of Linux (NAME_MAX), extension included.
    static constexpr int maxFileNameBytes = 255;

    // The most bytes, in UTF-8, that a name may take beside "." and extension.
    static int maxNameBytes(const juce::String& extension);

    // Why no preset may be saved as file (already with its extension), for the user; an empty
    // text when it may.
    static juce::String refusal(const juce::File& file);
};
} // namespace Zemvia
