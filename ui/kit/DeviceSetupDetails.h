#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace Zemvia
{
// What the device settings panel and its channel lists may do with the manager's devices:
// the channel limits the owner allows and whether channels go in stereo pairs.
struct DeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr; // never null once handed over
    int minInputChannels = 0;
    int maxInputChannels = 0;
    int minOutputChannels = 0;
    int maxOutputChannels = 0;
    bool stereoPairs = false;
};
} // namespace Zemvia
