#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <FLAC/stream_decoder.h>

#include <deque>
#include <memory>

// libFLAC's stream decoder over a stream of ours, one frame at a time, with what its error
// callback reported kept rather than thrown away. Where libFLAC cannot decode a frame it reports
// an error and, when it can place them, delivers silent frames in its stead; a silent frame after
// an error is therefore one that stands in for damaged audio.
class FlacFrameSource
{
public:
    struct Frame
    {
        juce::int64 start = 0; // the sample number its header gives
        int length = 0;
        int channels = 0;
        bool silent = false;              // every sample zero: then `samples` holds nothing
        juce::AudioBuffer<float> samples; // every channel, converted at the frame's own depth
        bool afterError = false;          // libFLAC reported errors since the last frame with sound
    };

    // Reads the stream from its start; the stream must outlive the source.
    explicit FlacFrameSource(juce::InputStream& stream);
    ~FlacFrameSource();

    // True once the stream's header (its STREAMINFO block) has been read.
    bool hasStreamInfo() const { return hasStreamInfo_; }
    const FLAC__StreamMetadata_StreamInfo& streamInfo() const { return streamInfo_; }

    // The next frame libFLAC decodes, or null at the stream's end (or where it cannot go on).
    const Frame* next();
    // Errors reported since the last frame with sound was delivered.
    int errorsSinceSound() const { return errorsSinceSound_; }
    // Starts again from the stream's start; false when that fails.
    bool rewind();

private:
    static FLAC__StreamDecoderReadStatus readBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                                   size_t* bytes, void* self);
    static FLAC__StreamDecoderSeekStatus seekTo(const FLAC__StreamDecoder*, FLAC__uint64 offset, void* self);
    static FLAC__StreamDecoderTellStatus tell(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* self);
    static FLAC__StreamDecoderLengthStatus length(const FLAC__StreamDecoder*, FLAC__uint64* length,
                                                  void* self);
    static FLAC__bool atEnd(const FLAC__StreamDecoder*, void* self);
    static FLAC__StreamDecoderWriteStatus write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                const FLAC__int32* const buffer[], void* self);
    static void metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* self);
    static void error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* self);

    void readHeader();
    void decodeLastAgain();

    juce::InputStream& stream_;
    std::unique_ptr<FLAC__StreamDecoder, decltype(&FLAC__stream_decoder_delete)> decoder_;
    bool hasStreamInfo_ = false;
    FLAC__StreamMetadata_StreamInfo streamInfo_{};
    // libFLAC may deliver more than one frame in one step (silence for up to 50 frames it lost,
    // then the frame it found): they wait here in order, silent ones without their samples.
    std::deque<Frame> waiting_;
    Frame current_;
    bool seeking_ = false; // errors met while seeking belong to no frame
    bool failed_ = false;  // decoding cannot go on from where it is
    int errorsSinceSound_ = 0;

    JUCE_DECLARE_NON_COPYABLE(FlacFrameSource)
};
