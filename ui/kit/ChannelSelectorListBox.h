#pragma once

#include "ui/kit/AudioDeviceSettingsPanel.h"
#include "ui/kit/DeviceSetupDetails.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia
{
// The active input or output channels of the current device as a list of tick boxes, one row
// per channel or per stereo pair. Ticking changes the manager's setup within the channel
// limits; the list is its own model.
class AudioDeviceSettingsPanel::ChannelSelectorListBox : public juce::ListBox, private juce::ListBoxModel
{
public:
    enum class ChannelBoxType
    {
        inputChannels = 0,
        outputChannels = 1
    };

    ChannelSelectorListBox(const DeviceSetupDetails& setupDetails, ChannelBoxType type,
                           const juce::String& textWhenEmpty);

    // Reads the current device's channel names again.
    void refresh();

    // The row names as shown.
    const juce::StringArray& getItems() const noexcept { return items; }

    // Over the rows: an opaque list background would hide anything painted underneath.
    void paintOverChildren(juce::Graphics&) override;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
    void returnKeyPressed(int row) override;

    void toggle(int row);
    bool isInputList() const noexcept { return boxType == ChannelBoxType::inputChannels; }

    DeviceSetupDetails details;
    ChannelBoxType boxType;
    juce::String noItemsText;
    juce::StringArray items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelSelectorListBox)
};
} // namespace Zemvia
