#include "processor/FondrelCavindelAudioProcessor.h"
#include "ui/editor/FondrelCavindelAudioProcessorEditor.h"

// The processor's one call into the user interface, defined here with the editor so that the
// processor's library compiles and links without any of it.
juce::AudioProcessorEditor* FondrelCavindelAudioProcessor::createEditor()
{
    return new FondrelCavindelAudioProcessorEditor(*this);
}
