/*
 * Maps a channel's preset path to a file under the user preset folder and decides whether "Save
 * Preset" may write it without the save dialog.
 */
#include "ui/presets/PresetSaveTarget.h"

#include "product/ProductFolders.h"
#include "ui/presets/PresetFileName.h"

namespace Zemvia
{
juce::File PresetSaveTarget::resolve(const juce::String& presetPath)
{
    // An absolute path replaces the folder, so the result can lie anywhere; canSaveInPlace checks
    // that it stays inside.
    return getUserPresetFolder(false).getChildFile(presetPath);
}

bool PresetSaveTarget::canSaveInPlace(const juce::String& presetPath, const juce::String& extension)
{
    // getChildFile has already resolved any ".." in the path.
    const auto target = resolve(presetPath);
    return presetPath.isNotEmpty() && target.isAChildOf(getUserPresetFolder(false)) &&
           target.hasFileExtension(extension) && PresetFileName::refusal(target).isEmpty();
}

juce::File PresetSaveTarget::withExtension(const juce::File& chosen, const juce::String& extension)
{
    if (chosen.hasFileExtension(extension))
        return chosen;
    // Appended, not replaced: "Warm.v2" becomes "Warm.v2.zcvdp".
    return chosen.getSiblingFile(chosen.getFileName() + "." + extension);
}
} // namespace Zemvia
