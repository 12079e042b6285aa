/*
 * Keeps one integer buffer per channel, sized once for the largest block, and a null-ended list of
 * pointers to them, so each write() converts into the same memory without allocating.
 */
#include "OutputBlockWriter.h"

#include "PcmSample.h"

OutputBlockWriter::OutputBlockWriter(juce::AudioFormatWriter& writer, int numChannels, int maxBlockSize,
                                     int bitsPerSample)
    : writer_(writer)
    , bitsPerSample_(bitsPerSample)
    , integers_(static_cast<size_t>(numChannels), std::vector<int>(static_cast<size_t>(maxBlockSize)))
{
    for (const auto& channel : integers_)
        channels_.push_back(channel.data());
    channels_.push_back(nullptr); // the writer's list of channels ends with a null
}

bool OutputBlockWriter::write(const juce::AudioBuffer<float>& block, int numSamples)
{
    if (writer_.isFloatingPoint())
        return writer_.writeFromAudioSampleBuffer(block, 0, numSamples);

    // The writer takes integers left-justified in 32 bits and keeps the top bitsPerSample.
    const int shift = 32 - bitsPerSample_;
    // At 16 bits, a sample of 1000 goes out as 1000 << 16; the shift is done on an unsigned value,
    // so negative samples shift with defined results.
    for (size_t c = 0; c < integers_.size(); ++c)
    {
        const float* source = block.getReadPointer(static_cast<int>(c));
        auto& target = integers_[c];
        for (int i = 0; i < numSamples; ++i)
            target[static_cast<size_t>(i)] = static_cast<int>(
                static_cast<juce::uint32>(PcmSample::fromFloat(source[i], bitsPerSample_)) << shift);
    }
    // numSamples must not exceed the maxBlockSize given to the constructor, the length of every
    // integer buffer.
    return writer_.write(channels_.data(), numSamples);
}
