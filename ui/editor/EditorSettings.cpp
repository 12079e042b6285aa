/*
 * Keeps the settings in memory between opening and closing; each read or write goes through a
 * fresh SettingsFile, and preset work is handed to the installer.
 */
#include "EditorSettings.h"

#include "SettingsFile.h"
#include "ui/presets/FactoryPresetInstaller.h"

namespace Zemvia
{
juce::Result EditorSettings::readSettings()
{
    juce::String notice;
    const auto values = SettingsFile().read(&notice);
    // The values are taken even when a notice is left, so a refused file still leaves its
    // fallbacks here.
    v100Copied_ = values.v100Copied;
    defaultWidth_ = values.defaultWidth;
    defaultHeight_ = values.defaultHeight;
    return notice.isEmpty() ? juce::Result::ok() : juce::Result::fail(notice);
}

juce::Result EditorSettings::writeSettings() const
{
    return SettingsFile().write({v100Copied_, defaultWidth_, defaultHeight_});
}

void EditorSettings::installFactoryPresets(bool force)
{
    FactoryPresetInstaller::installFactoryPresets(force, v100Copied_);
}

juce::Result EditorSettings::createUserPresetFolder() const
{
    return FactoryPresetInstaller::createUserPresetFolder();
}
} // namespace Zemvia
