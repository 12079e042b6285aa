#pragma once

#include "processor/FondrelCavindelAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A stand-in for the plug-in's editor, with what the panels ask of an editor: its processor, its
// scale and its size. The panels under test are built for this type.
class PanelTestEditor : public juce::Component
{
public:
    explicit PanelTestEditor(FondrelCavindelAudioProcessor& processor)
        : audioProcessor_(processor)
    {
        setSize(530, 650);
    }

    float getGuiScale() const { return audioProcessor_.guiScale_; }

    FondrelCavindelAudioProcessor& audioProcessor_;
};
