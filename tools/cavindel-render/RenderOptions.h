#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Everything the command line asks of one render. Filled by RenderOptionParser; the defaults
// are the values used when an option is not given.
struct RenderOptions
{
    enum class Layout
    {
        automatic, // mono-stereo for a mono input, stereo otherwise
        mono,
        monoToStereo,
        stereo
    };

    // One "--set name=value" (display units) or "--set-normalised name=value" (0 to 1).
    struct ParameterSetting
    {
        juce::String name;
        juce::String value;
        bool normalised = false;
    };

    juce::File inputFile;  // empty: render the built-in test signal
    juce::File outputFile; // required unless only --help or --list-parameters is asked for
    std::vector<ParameterSetting> settings;
    int program = -1; // -1: keep the processor's current program
    int channel = -1; // -1: keep the slot's active channel; 0 = A, 1 = B
    double tempoBpm = 120.0;
    int blockSize = 512;
    Layout layout = Layout::automatic;
    double tailSeconds = 0.0;
    int bitsPerSample = 32; // 16, 24 or 32 (32 writes floating point)
    juce::File presetFile;
    juce::File savePresetFile;
    bool force = false;
    bool quiet = false;
    bool showHelp = false;
    bool listParameters = false;
};
