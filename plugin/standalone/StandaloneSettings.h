#pragma once

#include "ui/kit/AudioDeviceSelectorComponent.h"
#include "ui/kit/LookAndFeel.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Fondrel
{
// The standalone app's audio settings: the kit's device selector, and above it the switch that
// mutes the audio input when microphones could feed the speakers back into the effect. It grows
// and shrinks with the selector.
class StandaloneSettings : public juce::Component
{
public:
    StandaloneSettings(juce::AudioDeviceManager& manager, int maxInputs, int maxOutputs, bool midiInputs,
                       bool midiOutput, const juce::Value& muteInput, bool showMuteSwitch);
    ~StandaloneSettings() override;

    // Opens the settings in a dialog window of their own, at the given width.
    static void showDialog(std::unique_ptr<StandaloneSettings> settings, int width);

    void paint(juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged(juce::Component*) override;

private:
    int muteRowHeight() const;

    Zemvia::LookAndFeel look;
    juce::ToggleButton muteSwitch;
    AudioDeviceSelectorComponent selector;
    bool insideLayout = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StandaloneSettings)
};
} // namespace Zemvia::Fondrel
