#pragma once

#include "PcmLayout.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Reads the samples of a WAV or AIFF file as its PcmLayout describes them: integers of any
// depth from 1 to 32 bits in containers of 1 to 4 bytes (left-justified, as both formats store
// them), and floating point of 32 or 64 bits. An integer is read from its whole container as
// other audio tools read it, value over 2^(container bits - 1), so every 16- and 24-bit value
// comes out exactly as it went in. Delivers floating point; frames the file does not have, and
// those beyond the room its sample chunk states, are silence, and the reader asks its stream for
// exactly the bytes of the frames it reads (nothing for those beyond that room).
class PcmFileReader : public juce::AudioFormatReader
{
public:
    // Owns the stream.
    PcmFileReader(juce::InputStream* stream, const PcmLayout& layout);

    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override;

private:
    float decode(const unsigned char* sample) const;

    PcmLayout layout_;
    juce::HeapBlock<unsigned char> bytes_;

    // The bytes read in one go: a header may claim thousands of channels of wide containers,
    // and the reader is made before anyone checks whether such a file can be rendered.
    static constexpr int bytesPerRead = 64 * 1024;
    const int framesPerRead_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PcmFileReader)
};
