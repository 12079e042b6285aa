#include "processor/FondrelCavindelAudioProcessor.h"

// Test programs of the processor alone link no user interface: there the processor opens no
// editor. The real createEditor lives with the editor (ui/editor/CreateEditor.cpp).
juce::AudioProcessorEditor* FondrelCavindelAudioProcessor::createEditor()
{
    return nullptr;
}
