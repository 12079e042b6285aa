#pragma once

#include "ui/kit/DeviceSetupDetails.h"
#include "ui/kit/LookAndFeel.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Zemvia
{
// The settings of one device type: output and input device boxes, channel lists, rate and
// buffer boxes, the input level meter and the device's buttons. It lays itself out, and sets
// its own height, only inside an AudioDeviceSelectorComponent, whose row height it follows.
class AudioDeviceSettingsPanel : public juce::Component, public juce::ChangeListener
{
public:
    class ChannelSelectorListBox;

    // The panel's text buttons: a soft grey body in the kit's text font.
    class TextButtonLookAndFeel : public Zemvia::LookAndFeel
    {
    public:
        TextButtonLookAndFeel();

        juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
        void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextButtonLookAndFeel)
    };

    AudioDeviceSettingsPanel(juce::AudioIODeviceType& type, const DeviceSetupDetails& setupDetails,
                             bool advancedOptionsBehindButton);
    ~AudioDeviceSettingsPanel() override;

    // Brings every control in line with the manager's current device.
    void refreshAll();

    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

private:
    enum class Choice
    {
        outputDevice,
        inputDevice,
        sampleRate,
        bufferSize
    };

    void refreshOutputDeviceBox();
    void refreshInputDeviceBox();
    void refreshControlPanelButton();
    void refreshResetButton();
    void refreshChannelLists(juce::AudioIODevice& device);
    void refreshSampleRateBox(juce::AudioIODevice& device);
    void refreshBufferSizeBox(juce::AudioIODevice& device);
    void removeDeviceControls();

    void fillDeviceBox(juce::ComboBox& box, bool inputs);
    void showCurrentDevice(juce::ComboBox* box, bool input);
    bool currentDeviceHasControlPanel() const;
    std::unique_ptr<juce::TextButton> makeButton(const juce::String& text, const juce::String& tooltip);

    void applyDeviceChoice(Choice choice);
    void openControlPanel();
    void resetDevice();
    void toggleAdvancedSettings();

    void layOutChannelList(juce::Rectangle<int>& r, juce::ListBox& list, juce::Label& label, int itemHeight);
    void layOutDeviceButtons(juce::Rectangle<int>& r, int itemHeight, bool advanced);

    juce::AudioIODeviceType& deviceType;
    DeviceSetupDetails details;

    std::unique_ptr<juce::ComboBox> outputDeviceBox, inputDeviceBox, sampleRateBox, bufferSizeBox;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel,
        inputChannelLabel, outputChannelLabel;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<juce::Component> inputLevelMeter;
    std::unique_ptr<juce::TextButton> controlPanelButton, advancedButton, resetButton;
    TextButtonLookAndFeel buttonLookAndFeel;
    std::unique_ptr<ChannelSelectorListBox> inputChannelList, outputChannelList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioDeviceSettingsPanel)
};
} // namespace Zemvia
