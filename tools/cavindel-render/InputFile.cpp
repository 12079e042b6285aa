#include "InputFile.h"

#include "AudioFileHeader.h"
#include "FlacFileReader.h"
#include "PcmFileReader.h"
#include "ReadWatchingStream.h"
#include "RegularFileStream.h"

#include <vector>

namespace
{
constexpr int readBufferBytes = 64 * 1024;
} // namespace

InputFile::InputFile(const juce::File& file)
{
    auto source = RegularFileStream::open(file, refusal_);
    if (source == nullptr)
        return;
    identity_ = source->identity();
    const auto header = AudioFileHeader::inspect(*source);
    if (header.refusal.isNotEmpty())
    {
        refusal_ = header.refusal;
        return;
    }
    warnings_ = header.warnings;
    if (!source->setPosition(0))
        return;

    // The reader reads through a stream that counts what it asks for and gets, and through a
    // buffer: a render in blocks of a few samples would otherwise make a system call for each.
    auto stream = std::make_unique<ReadWatchingStream>(
        std::make_unique<juce::BufferedInputStream>(source.release(), readBufferBytes, true));
    stream_ = stream.get();
    if (header.kind == AudioFileHeader::Kind::pcm)
    {
        reader_ = std::make_unique<PcmFileReader>(stream.release(), header.layout);
        kind_ = Kind::uncompressed;
        bytesPerFrame_ = header.layout.frameBytes();
    }
    else if (header.kind == AudioFileHeader::Kind::flac)
    {
        auto flac = std::make_unique<FlacFileReader>(stream.release());
        refusal_ = flac->refusal();
        if (refusal_.isEmpty())
        {
            flac_ = flac.get();
            reader_ = std::move(flac);
            kind_ = Kind::flac;
            bytesPerFrame_ = static_cast<int>(reader_->numChannels * ((reader_->bitsPerSample + 7) / 8));
        }
    }
    if (reader_ == nullptr)
        stream_ = nullptr;
}

InputFile::~InputFile() = default;

juce::int64 InputFile::samplesHeld()
{
    if (reader_ == nullptr)
        return -1;
    const auto claimed = reader_->lengthInSamples;
    juce::int64 held = -1;
    if (kind_ == Kind::uncompressed)
        // A frame takes at least one byte, so the file's size bounds the search.
        held = claimed <= 0 ? claimed : countWholeFrames(juce::jmin(claimed, stream_->getTotalLength()));
    else if (kind_ == Kind::flac)
        held = scanFlac(); // a FLAC header may leave its length unsaid (0)
    if (held == 0 && (claimed > 0 || kind_ == Kind::flac))
    {
        refusal_ = claimed > 0
                       ? "it holds no audio, though its header promises " + juce::String(claimed) + " samples"
                       : juce::String("it holds no audio");
        return -1;
    }
    return held;
}

juce::int64 InputFile::scanFlac()
{
    const auto scan = flac_->scan();
    if (scan.samples > 0) // otherwise the refusal says it all
        warnings_.addArray(scan.warnings);
    if (scan.samples < 0)
    {
        refusal_ = scan.refusal;
        return -1;
    }
    return juce::jmin(scan.samples, reader_->lengthInSamples);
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
