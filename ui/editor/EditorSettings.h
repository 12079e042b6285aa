#pragma once

#include "EditorSizeLimits.h"

#include <juce_core/juce_core.h>

namespace Zemvia
{
// The editor's per-user state kept outside the host's project: the window size that counts as
// scale 1 and whether the factory presets have been installed. The editor holds these values
// from the moment it opens (readSettings, installFactoryPresets) until it closes
// (writeSettings); the preset menu changes the default size and saves it at once.
class EditorSettings
{
public:
    EditorSettings() = default;

    bool v100Copied_ = false;
    int defaultWidth_ = EditorSizeLimits::defaultWidth;
    int defaultHeight_ = EditorSizeLimits::defaultHeight;

    // From the settings file, falling back to false and the size at scale 1. Fails, saying why,
    // when the file was refused (and renamed aside).
    juce::Result readSettings();
    // To the settings file; a failure is returned for the caller to show.
    juce::Result writeSettings() const;
    void installFactoryPresets(bool force);
    juce::Result createUserPresetFolder() const;

private:
    JUCE_DECLARE_NON_COPYABLE(EditorSettings)
};
} // namespace Zemvia
