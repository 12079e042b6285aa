#pragma once

#include <juce_core/juce_core.h>

namespace Zemvia
{
// Brings the factory presets from the folder shared by all users into the user's preset folder,
// once per user: the caller keeps the flag that says it has been done (in the settings file).
// Only missing files are copied, so a preset the user has changed keeps the user's version.
class FactoryPresetInstaller
{
public:
    // Shared data / Zemvia / Default Presets / FondrelCavindel / Ver.1.0.0: the presets of this
    // version, which set the flag once copied.
    static juce::File getVersionPresetsFolder();
    // ... / All: used only when there is no version folder and the user has no preset folder.
    static juce::File getAllPresetsFolder();

    // force starts over as if nothing had been copied; otherwise a set flag means done. The flag
    // is set only when every preset of the version folder has arrived.
    static void installFactoryPresets(bool force, bool& v100Copied);

    // The user's preset folder, created with its parents when it is not a folder yet.
    static juce::Result createUserPresetFolder();

private:
    FactoryPresetInstaller() = delete;
};
} // namespace Zemvia
