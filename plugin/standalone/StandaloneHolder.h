#pragma once

// The framework's standalone plug-in holder (plug-in, device manager, player and saved state),
// which the standalone app's own window and settings dialog are built around.
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
