#pragma once

#include "engine/CavindelParameterIndex.h"

#include <juce_core/juce_core.h>

#include <array>

// One of the twelve programs: two alternative settings (channel A = 0, channel B = 1), the
// preset each came from, and which of the two is live. Plain data: the program bank guards
// every access with its slot lock.
struct ProgramSlot
{
    static constexpr int numChannels = 2;

    int activeChannel = 0;
    std::array<juce::String, numChannels> presetPaths;
    std::array<std::array<float, kNumCavindelParameters>, numChannels> values{};

    // Any number read from outside that is not a valid channel falls back to channel A.
    static int sanitiseChannel(int channel) { return channel == 1 ? 1 : 0; }

    const std::array<float, kNumCavindelParameters>& liveValues() const
    {
        return values[static_cast<size_t>(sanitiseChannel(activeChannel))];
    }
    std::array<float, kNumCavindelParameters>& liveValues()
    {
        return values[static_cast<size_t>(sanitiseChannel(activeChannel))];
    }
};
