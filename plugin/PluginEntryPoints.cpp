/*
 * Defines the entry points. The framework calls createPluginFilter, and each processor keeps
 * createEditor to build its editor when opened.
 */
#include "PluginEntryPoints.h"

#include "ui/editor/FondrelCavindelAudioProcessorEditor.h"

std::unique_ptr<juce::AudioProcessorEditor>
PluginEntryPoints::createEditor(FondrelCavindelAudioProcessor& processor)
{
    return std::make_unique<FondrelCavindelAudioProcessorEditor>(processor);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new FondrelCavindelAudioProcessor(PluginEntryPoints::createEditor);
}
