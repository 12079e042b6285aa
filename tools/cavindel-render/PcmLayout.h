#pragma once

#include <juce_core/juce_core.h>

// Where a WAV or AIFF file keeps its samples and how they are stored, as its header says.
struct PcmLayout
{
    enum class Encoding
    {
        signedInteger,
        unsignedInteger, // WAV samples of one byte: 128 is silence
        floatingPoint
    };

    int numChannels = 0;
    double sampleRate = 0.0;
    int bitsPerSample = 0;  // the bits the header states (12 for 12-bit samples)
    int containerBytes = 0; // the bytes each sample takes in the file (2 for 12-bit samples)
    Encoding encoding = Encoding::signedInteger;
    bool bigEndian = false;
    juce::int64 dataStart = 0; // the file position of the first frame
    juce::int64 frames = 0;    // the frames the header claims
    // The frames its sample chunk has room for: none is read past them, whatever the claim.
    juce::int64 storedFrames = 0;

    int frameBytes() const { return numChannels * containerBytes; }
};
