#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Zemvia
{
// Audio and MIDI device settings for an application that owns its devices: device type,
// devices, rate, buffer size, channels, MIDI inputs and the default MIDI output. It follows the
// manager's changes, and looks again once a second for devices that came or went. It sets its
// own height to fit what it shows; the owner places it and chooses its width.
class AudioDeviceSelectorComponent : public juce::Component, public juce::ChangeListener, public juce::Timer
{
public:
    class MidiInputSelectorComponentListBox;

    AudioDeviceSelectorComponent(juce::AudioDeviceManager& deviceManager, int minInputChannels,
                                 int maxInputChannels, int minOutputChannels, int maxOutputChannels,
                                 bool showMidiInputs, bool showMidiOutput, bool stereoPairs,
                                 bool advancedOptionsBehindButton);
    ~AudioDeviceSelectorComponent() override;

    // The height of one row of controls, in pixels (24 unless set).
    void setItemHeight(int newItemHeight);
    int getItemHeight() const noexcept { return itemHeight; }

    // The MIDI input list, or null when the selector shows none.
    juce::ListBox* getMidiInputList() const noexcept;

    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void timerCallback() override;

private:
    static constexpr int defaultItemHeight = 24;

    void refreshAll();
    void refreshSettingsPanel();
    void refreshMidiOutputBox();
    void chooseDeviceType();
    void chooseMidiOutput();
    void openBluetoothPairing();

    juce::AudioDeviceManager& manager;
    std::unique_ptr<juce::ComboBox> deviceTypeBox;
    std::unique_ptr<juce::Label> deviceTypeLabel;
    std::unique_ptr<juce::Component> settingsPanel;
    juce::String settingsPanelType;
    int itemHeight = defaultItemHeight;
    const int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
    const bool stereoPairs;
    const bool advancedOptionsBehindButton;
    juce::Array<juce::MidiDeviceInfo> midiOutputs;
    std::unique_ptr<MidiInputSelectorComponentListBox> midiInputList;
    std::unique_ptr<juce::ComboBox> midiOutputBox;
    std::unique_ptr<juce::Label> midiInputLabel, midiOutputLabel;
    std::unique_ptr<juce::TextButton> bluetoothButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioDeviceSelectorComponent)
};
} // namespace Zemvia
