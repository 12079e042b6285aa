#pragma once

#include "ui/kit/AudioDeviceSelectorComponent.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia
{
// The MIDI inputs as a list of tick boxes: ticking one enables it in the device manager. The
// list is its own model; its owner hands it the inputs that are there now.
class AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox : public juce::ListBox,
                                                                        private juce::ListBoxModel
{
public:
    MidiInputSelectorComponentListBox(juce::AudioDeviceManager& deviceManager,
                                      const juce::String& textWhenEmpty);

    // Shows these inputs from now on (devices come and go while the list is open).
    void setItems(const juce::Array<juce::MidiDeviceInfo>& inputs);
    const juce::Array<juce::MidiDeviceInfo>& getItems() const noexcept { return items; }

    // Over the rows: an opaque list background would hide anything painted underneath.
    void paintOverChildren(juce::Graphics&) override;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
    void returnKeyPressed(int row) override;

    void toggle(int row);

    juce::AudioDeviceManager& manager;
    juce::String noItemsText;
    juce::Array<juce::MidiDeviceInfo> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiInputSelectorComponentListBox)
};
} // namespace Zemvia
