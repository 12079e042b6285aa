#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

// Fits the channels of an input to the processor's inputs: a stereo input takes the first two
// channels (a mono input's one goes to both), a mono input the average of all of them.
//
// Only what is rendered is read into memory: for stereo the first two channels, for mono the
// channels a piece of bounded size at a time. What a file costs is then set by its bytes, not by
// the channel count its header claims times the block size the render uses.
class ChannelFitter
{
public:
    // Reads `frames` frames of the first `numChannels` channels from `position` on.
    using Source =
        std::function<void(float* const* channels, int numChannels, juce::int64 position, int frames)>;

    ChannelFitter(Source source, int sourceChannels, int numInputs);

    // Fills the first numInputs channels of `inputs` with `frames` frames from `position` on.
    void read(juce::AudioBuffer<float>& inputs, juce::int64 position, int frames);

private:
    void readAverage(float* destination, juce::int64 position, int frames);

    Source source_;
    const int sourceChannels_;
    const int numInputs_;
    juce::AudioBuffer<float> piece_; // for the average: every channel of a few frames
    std::vector<float*> pieceChannels_;

    // The samples read at once for the average, whatever the channel count.
    static constexpr int samplesPerPiece = 64 * 1024;

    JUCE_DECLARE_NON_COPYABLE(ChannelFitter)
};
