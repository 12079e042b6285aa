#pragma once

#include "common/ScratchFolderRoots.h"

#include "plugin/PluginEntryPoints.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "ui/editor/FondrelCavindelAudioProcessorEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace editortest
{
using Editor = FondrelCavindelAudioProcessorEditor;

// Counts what the host is told about parameter values: every setValueNotifyingHost.
class HostNotifications : public juce::AudioProcessorListener
{
public:
    explicit HostNotifications(juce::AudioProcessor& processor)
        : processor_(processor)
    {
        processor_.addListener(this);
    }
    ~HostNotifications() override { processor_.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        ++count;
        lastIndex = index;
        lastValue = value;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    std::atomic<int> count{0};
    std::atomic<int> lastIndex{-1};
    std::atomic<float> lastValue{0.0f};

private:
    juce::AudioProcessor& processor_;
};

// A processor with its own scratch folders (settings file, presets), and its editor opened the
// way a host opens it.
class EditorTestBase
{
protected:
    std::unique_ptr<Editor> openEditor()
    {
        auto* editor = dynamic_cast<Editor*>(processor.createEditorIfNeeded());
        return std::unique_ptr<Editor>(editor);
    }

    juce::RangedAudioParameter& parameter(int index)
    {
        return *dynamic_cast<juce::RangedAudioParameter*>(processor.getParameters()[index]);
    }

    // The scale the next saved host state brings back into a fresh processor.
    float scaleInSavedState()
    {
        juce::MemoryBlock state;
        processor.getStateInformation(state);
        FondrelCavindelAudioProcessor restored;
        restored.guiScale_ = -1.0f;
        restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        return restored.guiScale_.load();
    }

    ScratchFolderRoots roots;
    FondrelCavindelAudioProcessor processor{PluginEntryPoints::createEditor};
};
} // namespace editortest
