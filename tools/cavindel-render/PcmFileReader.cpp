/*
 * Reads WAV or AIFF sample data as the layout describes it and delivers it as floats. The
 * constructor copies the layout into the framework reader's fields and allocates one buffer of
 * framesPerRead_ frames. readSamples seeks to the first frame wanted, reads at most that many
 * frames per pass, and passes each sample's bytes to decode. It never reads past storedFrames and
 * fills with silence whatever the stream does not return.
 */
#include "PcmFileReader.h"

#include "PcmSample.h"

#include <algorithm>
#include <cstring>

PcmFileReader::PcmFileReader(juce::InputStream* stream, const PcmLayout& layout)
    : juce::AudioFormatReader(stream, "WAV or AIFF")
    , layout_(layout)
    , framesPerRead_(juce::jmax(1, bytesPerRead / juce::jmax(1, layout.frameBytes())))
{
    sampleRate = layout.sampleRate;
    bitsPerSample = static_cast<unsigned int>(layout.bitsPerSample);
    lengthInSamples = layout.frames;
    numChannels = static_cast<unsigned int>(layout.numChannels);
    // Tells callers that the int channel pointers passed to readSamples receive floats, which is
    // what readSamples writes into them.
    usesFloatingPointData = true;
    bytes_.malloc(static_cast<size_t>(framesPerRead_) *
                  static_cast<size_t>(juce::jmax(1, layout.frameBytes())));
}

float PcmFileReader::decode(const unsigned char* sample) const
{
    const int width = layout_.containerBytes;
    juce::uint64 bits = 0;
    // Assembles the container into one integer, most significant byte first, whichever byte order
    // the file uses.
    for (int i = 0; i < width; ++i)
        bits = (bits << 8) | sample[layout_.bigEndian ? i : width - 1 - i];

    if (layout_.encoding == PcmLayout::Encoding::floatingPoint)
    {
        // An 8-byte container holds a double; any other floating-point width is read from the low
        // 32 bits as a float.
        if (width == 8)
        {
            double value = 0.0;
            std::memcpy(&value, &bits, sizeof value);
            return static_cast<float>(value);
        }
        const auto narrow = static_cast<juce::uint32>(bits);
        float value = 0.0f;
        std::memcpy(&value, &narrow, sizeof value);
        return value;
    }

    // Scaled by the whole container: a 12-bit sample stored left-justified in 2 bytes is read as a
    // 16-bit value. For unsigned 8-bit, 200 becomes 72 and then 72/128; for signed 16-bit, 0xFFFF
    // becomes -1 and then -1/32768.
    const int containerBits = 8 * width;
    const auto half = juce::int64(1) << (containerBits - 1);
    auto value = static_cast<juce::int64>(bits);
    if (layout_.encoding == PcmLayout::Encoding::unsignedInteger)
        value -= half;
    else if (value >= half)
        value -= 2 * half;
    return PcmSample::toFloat(value, containerBits);
}

bool PcmFileReader::readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                juce::int64 startSampleInFile, int numSamples)
{
    // The framework helper zeroes the part of the request past the claimed length and shortens
    // numSamples to what is left.
    clearSamplesBeyondAvailableLength(destChannels, numDestChannels, startOffsetInDestBuffer,
                                      startSampleInFile, numSamples, lengthInSamples);
    const int frameBytes = layout_.frameBytes();
    if (numSamples <= 0 || frameBytes <= 0)
        return true;

    // Seeks once; the reads below then follow on from each other.
    input->setPosition(layout_.dataStart + startSampleInFile * frameBytes);
    // Past the frames its chunk has room for lie other chunks, or nothing: never read as audio.
    auto storedLeft = juce::jmax(juce::int64(0), layout_.storedFrames - startSampleInFile);
    while (numSamples > 0)
    {
        const int frames = juce::jmin(numSamples, framesPerRead_);
        // Asks the stream for no more than the stored frames left: 4096 frames wanted with 10 left
        // at 4 bytes each asks for 40 bytes, and later passes ask for none.
        const int wanted = static_cast<int>(juce::jmin<juce::int64>(frames, storedLeft)) * frameBytes;
        storedLeft -= wanted / frameBytes;
        // The frames the file does not have (all of them from its end on) are silence.
        const int wholeFrames =
            wanted > 0 ? juce::jmax(0, input->read(bytes_.get(), wanted)) / frameBytes : 0;

        for (int c = 0; c < numDestChannels; ++c)
        {
            if (destChannels[c] == nullptr)
                continue;
            auto* dest = reinterpret_cast<float*>(destChannels[c]) + startOffsetInDestBuffer;
            // Destination channels the file does not have get silence.
            if (c >= layout_.numChannels)
            {
                std::fill(dest, dest + frames, 0.0f);
                continue;
            }
            // Frames are interleaved, so channel c starts c containers into each frame.
            const auto* source = bytes_.get() + c * layout_.containerBytes;
            for (int i = 0; i < frames; ++i)
                dest[i] = i < wholeFrames ? decode(source + i * frameBytes) : 0.0f;
        }
        startOffsetInDestBuffer += frames;
        numSamples -= frames;
    }
    return true;
}
