#pragma once

#include "processor/FondrelCavindelAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The two ways in that the framework uses: its wrappers make every instance through
// createPluginFilter, and an instance opens its editor through the factory it was made with.
// They live here, on the top floor, because only this floor knows both the processor and the
// interface: the processor's library links without any of the interface. Tools and tests that
// need the plug-in's editor make their processor with PluginEntryPoints::createEditor.
namespace PluginEntryPoints
{
// The plug-in's editor for a processor.
std::unique_ptr<juce::AudioProcessorEditor> createEditor(FondrelCavindelAudioProcessor& processor);
} // namespace PluginEntryPoints

// A new processor with the plug-in's editor; the caller owns it (the framework's convention).
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
