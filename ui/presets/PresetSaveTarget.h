#pragma once

#include <juce_core/juce_core.h>

namespace Zemvia
{
// Where the preset menu may write. A channel's preset path comes from the host's project and so
// may point anywhere: "Save Preset", which writes after a mere confirmation, writes only preset
// files inside the user preset folder; anything else is for "Save Preset As...", where the user
// picks the file in the system's dialog.
class PresetSaveTarget
{
public:
    // The file that a channel's preset path denotes: relative paths lie in the user preset folder.
    static juce::File resolve(const juce::String& presetPath);

    // True when "Save Preset" may write over presetPath: it denotes a file with the preset
    // extension inside the user preset folder, under a name a preset may have.
    static bool canSaveInPlace(const juce::String& presetPath, const juce::String& extension);

    // The chosen file with the preset extension added when it has none.
    static juce::File withExtension(const juce::File& chosen, const juce::String& extension);
};
} // namespace Zemvia
