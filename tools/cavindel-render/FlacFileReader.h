#pragma once

#include "FlacFrameSource.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Reads a FLAC file through libFLAC, every frame at the sample position its own header gives.
//
// A damaged file never moves audio in time: where frames are lost or fail their checksum, the
// reader delivers silence for exactly the samples they stood for, and every later frame comes at
// its own place. scan() walks the whole file once before a render and tells how much audio it
// holds, which stretches are damaged, and when it cannot be read without guessing (no header, a
// frame that goes back in time or jumps far ahead, or damage in a file whose header gives no
// length to check positions against).
class FlacFileReader : public juce::AudioFormatReader
{
public:
    // Owns the stream.
    explicit FlacFileReader(juce::InputStream* stream);
    ~FlacFileReader() override;

    // Why the file cannot be read at all; empty when its header was read.
    const juce::String& refusal() const { return refusal_; }

    struct Scan
    {
        juce::int64 samples = -1;   // up to the end of its last frame; -1 when it cannot be read
        juce::String refusal;       // why, then
        juce::StringArray warnings; // the damaged stretches, each with its position
    };
    Scan scan();

    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override;

private:
    // A stretch of the file's time line: one frame, or silence where the file has none.
    struct Span
    {
        juce::int64 start = 0;
        juce::int64 end = 0;
        bool gap = true; // silence of ours, where frames are missing
    };

    // The longest silence put in for missing frames, in seconds: as far as libFLAC itself goes
    // in filling in lost frames. A frame found further on than that says more than the damage
    // before it can stand for, and the file is refused rather than its audio guessed at.
    static constexpr double longestGapSeconds = 5.0;

    bool advance();
    bool restart();
    juce::String describeStretch(juce::int64 start, juce::int64 end) const;

    std::unique_ptr<FlacFrameSource> source_;
    juce::String refusal_;
    juce::String readProblem_; // why advance() stopped short of the stream's end
    Span span_;
    const FlacFrameSource::Frame* frame_ = nullptr;
    bool framePending_ = false; // decoded, behind the silence before it
    juce::int64 claimed_ = 0;   // the samples its header gives; 0 when it gives none

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FlacFileReader)
};
