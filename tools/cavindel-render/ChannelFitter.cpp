/*
 * Supplies the processor's input channels from a Source callback, which is the only way samples
 * come in. read chooses by the two channel counts: mono from mono passes straight through, mono
 * from several channels averages them through piece_, and stereo reads up to two channels, copying
 * a lone channel to the second. piece_ is allocated in the constructor only for the averaging
 * case.
 */
#include "ChannelFitter.h"

ChannelFitter::ChannelFitter(Source source, int sourceChannels, int numInputs)
    : source_(std::move(source))
    , sourceChannels_(juce::jmax(1, sourceChannels))
    , numInputs_(numInputs)
{
    if (numInputs_ == 1 && sourceChannels_ > 1)
    {
        // A piece holds 65536 samples in all: 8 channels give 8192 frames per piece, and more than
        // 65536 channels give 1 frame.
        piece_.setSize(sourceChannels_, juce::jmax(1, samplesPerPiece / sourceChannels_));
        for (int c = 0; c < sourceChannels_; ++c)
            pieceChannels_.push_back(piece_.getWritePointer(c));
    }
}

void ChannelFitter::read(juce::AudioBuffer<float>& inputs, juce::int64 position, int frames)
{
    if (numInputs_ == 1)
    {
        if (sourceChannels_ == 1)
            source_(inputs.getArrayOfWritePointers(), 1, position, frames);
        else
            readAverage(inputs.getWritePointer(0), position, frames);
        return;
    }
    // Any input count other than 1 is handled as stereo.
    float* const pair[] = {inputs.getWritePointer(0), inputs.getWritePointer(1)};
    source_(pair, juce::jmin(2, sourceChannels_), position, frames);
    if (sourceChannels_ == 1)
        juce::FloatVectorOperations::copy(pair[1], pair[0], frames);
}

void ChannelFitter::readAverage(float* destination, juce::int64 position, int frames)
{
    // Each channel is weighted equally: 4 channels are summed at 0.25 each.
    const float gain = 1.0f / static_cast<float>(sourceChannels_);
    for (int done = 0; done < frames;)
    {
        // A long read is split into pieces, for example 20000 frames at 8192 a piece become reads
        // of 8192, 8192 and 3616.
        const int n = juce::jmin(frames - done, piece_.getNumSamples());
        source_(pieceChannels_.data(), sourceChannels_, position + done, n);
        // Channel by channel, in the order the file has them.
        juce::FloatVectorOperations::clear(destination + done, n);
        for (int c = 0; c < sourceChannels_; ++c)
            juce::FloatVectorOperations::addWithMultiply(destination + done, pieceChannels_[size_t(c)], gain,
                                                         n);
        done += n;
    }
}
