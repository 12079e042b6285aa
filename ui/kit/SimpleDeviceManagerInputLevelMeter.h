#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia
{
// The level of the device manager's audio input, drawn by the look-and-feel's level meter and
// polled twenty times a second while it is showing.
class SimpleDeviceManagerInputLevelMeter : public juce::Component, public juce::Timer
{
public:
    explicit SimpleDeviceManagerInputLevelMeter(juce::AudioDeviceManager& deviceManager);
    ~SimpleDeviceManagerInputLevelMeter() override;

    // The level as last read, 0 to 1 (0 while hidden).
    float getLevel() const noexcept { return level; }

    void paint(juce::Graphics&) override;
    void timerCallback() override;

private:
    static constexpr int pollsPerSecond = 20;
    static constexpr float smallestVisibleChange = 0.005f;

    juce::AudioDeviceManager& manager;
    juce::AudioDeviceManager::LevelMeter::Ptr levelSource;
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SimpleDeviceManagerInputLevelMeter)
};
} // namespace Zemvia
