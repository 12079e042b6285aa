#pragma once

#include "plugin/PluginEntryPoints.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "ui/editor/FondrelCavindelAudioProcessorEditor.h"

#include <memory>

// An editor of this program's own at scale 1, built by the same code as the plug-in's: where it
// puts a control, in its own coordinates, is where a hosted plug-in's editor at scale 1 puts it.
class EditorAtScaleOne
{
public:
    EditorAtScaleOne()
    {
        processor_.guiScale_ = 1.0f;
        editor_.reset(dynamic_cast<FondrelCavindelAudioProcessorEditor*>(processor_.createEditorIfNeeded()));
    }

    FondrelCavindelAudioProcessorEditor* operator->() const { return editor_.get(); }

    // Where control lies in the editor.
    juce::Rectangle<int> placeOf(juce::Component& control) const
    {
        return editor_->getLocalArea(&control, control.getLocalBounds());
    }

private:
    FondrelCavindelAudioProcessor processor_{PluginEntryPoints::createEditor};
    std::unique_ptr<FondrelCavindelAudioProcessorEditor> editor_;
};
