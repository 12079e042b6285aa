#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

// Hands the rendered blocks to an audio-file writer. Floating point goes as it is; integer
// formats get their samples converted here, rounded to the nearest step (PcmSample), because the
// framework's own conversion truncates on a scale one step too small and so changes a signal
// that passed through unchanged by one step in three.
class OutputBlockWriter
{
public:
    OutputBlockWriter(juce::AudioFormatWriter& writer, int numChannels, int maxBlockSize, int bitsPerSample);

    bool write(const juce::AudioBuffer<float>& block, int numSamples);

private:
    juce::AudioFormatWriter& writer_;
    int bitsPerSample_;
    std::vector<std::vector<int>> integers_;
    std::vector<const int*> channels_;

    JUCE_DECLARE_NON_COPYABLE(OutputBlockWriter)
};
