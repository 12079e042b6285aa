#pragma once

// The Standalone app's own texts: its menu, its notice strips and its settings dialog. The user
// manual names them too, and a test keeps the manual's words equal to these.
namespace Zemvia::Fondrel::StandaloneTexts
{
inline constexpr const char* optionsButton = "Options";
inline constexpr const char* audioSettingsItem = "Audio Settings...";
inline constexpr const char* saveStateItem = "Save the Plug-in State...";
inline constexpr const char* loadStateItem = "Load a Plug-in State...";
inline constexpr const char* resetItem = "Reset the Plug-in";

inline constexpr const char* audioSettingsTitle = "Audio Settings";
inline constexpr const char* muteSwitch = "Mute the input (no feedback from microphones near the speakers)";

inline constexpr const char* mutedNotice =
    "The input is muted, so that microphones near the speakers cannot feed back.";
inline constexpr const char* settingsButton = "Settings...";
inline constexpr const char* unmuteButton = "Unmute";
inline constexpr const char* dismissButton = "Dismiss";
} // namespace Zemvia::Fondrel::StandaloneTexts
