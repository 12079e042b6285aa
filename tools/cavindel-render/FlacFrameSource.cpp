/*
 * Drives libFLAC's stream decoder through static callbacks that get the source back from their
 * client pointer. The reading, seeking, telling, length and end callbacks go to the wrapped
 * stream; write() queues each decoded frame in waiting_, metadata() keeps STREAMINFO, and error()
 * counts reported errors. next() steps the decoder until the queue holds a frame, then hands
 * frames out one at a time through current_. A frame's afterError comes from that error count,
 * which only a frame with sound resets. rewind() resets the decoder and reads the header again
 * before frames can be taken.
 */
#include "FlacFrameSource.h"

#include "PcmSample.h"

#include <algorithm>
#include <limits>

FlacFrameSource::FlacFrameSource(juce::InputStream& stream)
    : stream_(stream)
    , decoder_(FLAC__stream_decoder_new(), &FLAC__stream_decoder_delete)
{
    // When creation or init fails, the header is never read, so hasStreamInfo_ stays false and
    // next() returns null on every call.
    if (decoder_ == nullptr ||
        FLAC__stream_decoder_init_stream(decoder_.get(), readBytes, seekTo, tell, length, atEnd, write,
                                         metadata, error, this) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return;
    readHeader();
}

FlacFrameSource::~FlacFrameSource() = default;

void FlacFrameSource::readHeader()
{
    FLAC__stream_decoder_process_until_end_of_metadata(decoder_.get());
    // What went wrong in the metadata belongs to no frame.
    errorsSinceSound_ = 0;
}

const FlacFrameSource::Frame* FlacFrameSource::next()
{
    // Without STREAMINFO no frame is decoded, so write() never numbers frames by the block size of
    // a zeroed block.
    if (decoder_ == nullptr || !hasStreamInfo_)
        return nullptr;
    // One step decodes a frame, or passes over damaged bytes up to the stream's end.
    while (waiting_.empty())
    {
        const auto state = FLAC__stream_decoder_get_state(decoder_.get());
        // In libFLAC's state order, every state after END_OF_STREAM is an error or uninitialized
        // state that process_single cannot go on from; failed_ stops decoding after a failed
        // re-decode.
        if (failed_ || state == FLAC__STREAM_DECODER_END_OF_STREAM ||
            state > FLAC__STREAM_DECODER_END_OF_STREAM ||
            !FLAC__stream_decoder_process_single(decoder_.get()))
            return nullptr;
        // A single silent frame is taken as it came; only a silent last frame behind others from
        // the same step is decoded again, e.g. three lost frames filled in, then a found frame
        // that also came out silent.
        if (waiting_.size() > 1 && waiting_.back().silent)
            decodeLastAgain();
    }
    // The frame is moved into current_, so the returned pointer stays valid until the next call to
    // next() or rewind().
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    return &current_;
}

// Some libFLAC versions, having filled in silence for lost frames, write that silence over the
// frame they found after them as well. Seeking to that frame decodes it on its own; where the
// seek fails, decoding stops there rather than go on from an unknown place.
void FlacFrameSource::decodeLastAgain()
{
    const auto lost = std::move(waiting_.back());
    waiting_.pop_back();
    const auto before = waiting_.size();
    seeking_ = true;
    // The seek must add exactly one frame, starting where the suspect one did: for a frame at
    // sample 40960, waiting_ grows by one and that frame starts at 40960.
    const bool found =
        FLAC__stream_decoder_seek_absolute(decoder_.get(), static_cast<FLAC__uint64>(lost.start)) &&
        waiting_.size() == before + 1 && waiting_.back().start == lost.start;
    seeking_ = false;
    if (!found)
    {
        // Whatever the seek wrote is dropped, and the silent frames queued before it stay.
        waiting_.resize(before);
        failed_ = true;
        return;
    }
    // The seek's write worked out afterError from the error count as it stood then, so the flag
    // from the frame's first decode is kept.
    waiting_.back().afterError = lost.afterError;
}

bool FlacFrameSource::rewind()
{
    if (decoder_ == nullptr || !FLAC__stream_decoder_reset(decoder_.get()))
        return false;
    // Cleared so that the header must be found again; returning hasStreamInfo_ makes a rewind fail
    // when it is not.
    hasStreamInfo_ = false;
    failed_ = false;
    waiting_.clear();
    readHeader();
    return hasStreamInfo_;
}

FLAC__StreamDecoderReadStatus FlacFrameSource::readBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                                         size_t* bytes, void* self)
{
    auto& stream = static_cast<FlacFrameSource*>(self)->stream_;
    // InputStream::read takes an int, so a larger request is clamped to INT_MAX and *bytes then
    // reports what was actually read.
    const auto wanted = static_cast<int>(juce::jmin<size_t>(*bytes, std::numeric_limits<int>::max()));
    const int got = wanted > 0 ? stream.read(buffer, wanted) : 0;
    *bytes = static_cast<size_t>(juce::jmax(0, got));
    // A read that gets nothing, or fails, is reported to libFLAC as the stream's end.
    return got > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE
                   : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}

FLAC__StreamDecoderSeekStatus FlacFrameSource::seekTo(const FLAC__StreamDecoder*, FLAC__uint64 offset,
                                                      void* self)
{
    auto& stream = static_cast<FlacFrameSource*>(self)->stream_;
    // An offset beyond int64's range cannot be passed to setPosition and is reported as a seek
    // error.
    return offset <= FLAC__uint64(std::numeric_limits<juce::int64>::max()) &&
                   stream.setPosition(static_cast<juce::int64>(offset))
               ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
               : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
}

FLAC__StreamDecoderTellStatus FlacFrameSource::tell(const FLAC__StreamDecoder*, FLAC__uint64* offset,
                                                    void* self)
{
    *offset = static_cast<FLAC__uint64>(static_cast<FlacFrameSource*>(self)->stream_.getPosition());
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus FlacFrameSource::length(const FLAC__StreamDecoder*, FLAC__uint64* length,
                                                        void* self)
{
    const auto total = static_cast<FlacFrameSource*>(self)->stream_.getTotalLength();
    // A negative total means the stream's length is unknown, and libFLAC is told so.
    if (total < 0)
        return FLAC__STREAM_DECODER_LENGTH_STATUS_UNSUPPORTED;
    *length = static_cast<FLAC__uint64>(total);
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool FlacFrameSource::atEnd(const FLAC__StreamDecoder*, void* self)
{
    return static_cast<FlacFrameSource*>(self)->stream_.isExhausted();
}

FLAC__StreamDecoderWriteStatus FlacFrameSource::write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                      const FLAC__int32* const buffer[], void* self)
{
    auto& source = *static_cast<FlacFrameSource*>(self);
    auto& out = source.waiting_.emplace_back();
    const auto& header = frame->header;
    const int channels = static_cast<int>(header.channels);
    const int bits = static_cast<int>(header.bits_per_sample);
    // A frame numbered by frame count is placed by the minimum block size: frame 10 with
    // min_blocksize 4096 starts at sample 40960.
    out.start = header.number_type == FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER
                    ? static_cast<juce::int64>(header.number.sample_number)
                    : juce::int64(header.number.frame_number) * source.streamInfo_.min_blocksize;
    out.length = static_cast<int>(header.blocksize);
    out.channels = channels;
    out.silent = true;
    // The check stops at the first channel with a nonzero sample; a silent frame leaves samples at
    // its default empty size.
    for (int c = 0; c < channels && out.silent; ++c)
        out.silent = std::all_of(buffer[c], buffer[c] + out.length, [](FLAC__int32 v) { return v == 0; });
    if (!out.silent)
    {
        out.samples.setSize(channels, out.length);
        for (int c = 0; c < channels; ++c)
        {
            auto* dest = out.samples.getWritePointer(c);
            for (int i = 0; i < out.length; ++i)
                dest[i] = bits >= 1 && bits <= 32 ? PcmSample::toFloat(buffer[c][i], bits) : 0.0f;
        }
    }
    // The flag is read before the reset, so the first frame with sound after errors is still
    // marked; every silent frame before it shares the flag.
    out.afterError = source.errorsSinceSound_ > 0;
    if (!out.silent)
        source.errorsSinceSound_ = 0;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacFrameSource::metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* self)
{
    auto& source = *static_cast<FlacFrameSource*>(self);
    if (block->type == FLAC__METADATA_TYPE_STREAMINFO)
    {
        source.streamInfo_ = block->data.stream_info;
        source.hasStreamInfo_ = true;
    }
}

void FlacFrameSource::error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* self)
{
    auto& source = *static_cast<FlacFrameSource*>(self);
    // Errors met while decodeLastAgain seeks are not counted toward the next frame.
    if (!source.seeking_)
        ++source.errorsSinceSound_;
}
