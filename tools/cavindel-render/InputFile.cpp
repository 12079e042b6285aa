#include "InputFile.h"

#include "AudioFileHeader.h"
#include "PcmFileReader.h"
#include "ReadWatchingStream.h"
#include "RegularFileStream.h"

#include <FLAC/stream_decoder.h>

#include <vector>

namespace
{
// libFLAC's callbacks for counting: every frame that decodes adds its samples; errors are passed
// over, as the framework's reader passes them over, so that the count is what it would deliver.
FLAC__StreamDecoderWriteStatus countFrame(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const[], void* samples)
{
    *static_cast<juce::int64*>(samples) += frame->header.blocksize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void ignoreError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}
} // namespace

InputFile::InputFile(const juce::File& file)
{
    auto source = RegularFileStream::open(file, refusal_);
    if (source == nullptr)
        return;
    opened_ = source.get();
    identity_ = source->identity();
    const auto header = AudioFileHeader::inspect(*source);
    if (header.refusal.isNotEmpty())
    {
        refusal_ = header.refusal;
        return;
    }
    warning_ = header.warning;
    if (!source->setPosition(0))
        return;

    // The reader reads through a stream that counts what it asks for and gets.
    auto stream = std::make_unique<ReadWatchingStream>(std::move(source));
    stream_ = stream.get();
    if (header.kind == AudioFileHeader::Kind::pcm)
    {
        reader_ = std::make_unique<PcmFileReader>(stream.release(), header.layout);
        kind_ = Kind::uncompressed;
    }
    else if (header.kind == AudioFileHeader::Kind::flac)
    {
        juce::FlacAudioFormat flac;
        reader_.reset(flac.createReaderFor(stream.release(), true));
        kind_ = Kind::flac;
    }
    if (reader_ == nullptr)
    {
        stream_ = nullptr;
        opened_ = nullptr;
    }
}

InputFile::~InputFile() = default;

juce::int64 InputFile::samplesHeld()
{
    if (reader_ == nullptr)
        return -1;
    const auto claimed = reader_->lengthInSamples;
    if (claimed <= 0)
        return claimed;
    switch (kind_)
    {
        case Kind::uncompressed:
            // A frame takes at least one byte, so the file's size bounds the search.
            return countWholeFrames(juce::jmin(claimed, stream_->getTotalLength()));
        case Kind::flac:
        {
            const auto decoded = countFlacSamples();
            return decoded < 0 ? -1 : juce::jmin(claimed, decoded);
        }
        case Kind::other:
            break;
    }
    return -1;
}

juce::int64 InputFile::countWholeFrames(juce::int64 limit)
{
    if (limit <= 0)
        return 0;
    // The frames of a data chunk lie one after the other, so once one is missing all later ones
    // are too. A complete file needs one look at its last frame; one cut short, a binary search.
    if (frameIsWhole(limit - 1))
        return limit;
    juce::int64 whole = 0;           // the frames before this one are whole
    juce::int64 missing = limit - 1; // this one is not
    while (whole < missing)
    {
        const auto middle = whole + (missing - whole) / 2;
        if (frameIsWhole(middle))
            whole = middle + 1;
        else
            missing = middle;
    }
    return whole;
}

bool InputFile::frameIsWhole(juce::int64 frame)
{
    std::vector<int> samples(juce::jmax(1u, reader_->numChannels));
    std::vector<int*> channels;
    for (auto& sample : samples)
        channels.push_back(&sample);
    stream_->resetCounts();
    reader_->read(channels.data(), static_cast<int>(channels.size()), frame, 1, false);
    return stream_->bytesAsked() > 0 && stream_->bytesGot() == stream_->bytesAsked();
}

juce::int64 InputFile::countFlacSamples() const
{
    const std::unique_ptr<FLAC__StreamDecoder, decltype(&FLAC__stream_decoder_delete)> decoder(
        FLAC__stream_decoder_new(), &FLAC__stream_decoder_delete);
    if (decoder == nullptr)
        return -1;
    juce::int64 samples = 0;
    // Read from the opened file, not by its name: the decoder closes its copy when it is done.
    auto* copy = opened_->openCopy();
    if (copy == nullptr ||
        FLAC__stream_decoder_init_FILE(decoder.get(), copy, countFrame, nullptr, ignoreError, &samples) !=
            FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return -1;
    FLAC__stream_decoder_process_until_end_of_stream(decoder.get());
    return samples;
}
