#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Plug-ins loaded through the framework's hosting classes for the comparison benchmarks: the
// third-party Calf Rotary Speaker (LV2) and our own built LV2 and VST3 bundles. Each loaded
// plug-in is registered as one benchmark, stereo in and out at 48 kHz, block 512.
class HostedPluginBench
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    static constexpr const char* calfName = "Calf Rotary Speaker (LV2)";
    static constexpr const char* oursLv2Name = "Fondrel Cavindel (LV2)";
    static constexpr const char* oursVst3Name = "Fondrel Cavindel (VST3)";

    HostedPluginBench();
    ~HostedPluginBench();

    // Loads what can be found and registers a benchmark for each; prints a note for the rest.
    void registerBenchmarks();

private:
    std::unique_ptr<juce::AudioPluginInstance> loadLv2(const juce::String& uri, const juce::File& folder);
    std::unique_ptr<juce::AudioPluginInstance> loadVst3(const juce::File& bundle);
    void add(const char* name, std::unique_ptr<juce::AudioPluginInstance> instance);

    static juce::File findBuiltArtefact(const juce::String& relativePath);

    juce::LV2PluginFormat lv2Format_;
    juce::VST3PluginFormat vst3Format_;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances_;

    JUCE_DECLARE_NON_COPYABLE(HostedPluginBench)
};
