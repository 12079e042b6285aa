/*
 * Recognises a WAV, RF64, AIFF, AIFF-C or FLAC file by its first bytes and, for WAV and AIFF,
 * walks the chunks to fill a PcmLayout or give the reason its samples cannot be read. inspect
 * reads the first 12 bytes and hands a WAV file to inspectWav and an AIFF file to inspectAiff.
 * Each walks chunks from byte 12 up to the nearer of the container's stated end and the file's
 * end, and reads every field through Bytes so that a short read is seen as such. A WAV format
 * chunk goes through readWavFormat and, once the data chunk is found, wavData and wavLayout turn
 * it into a result. An AIFF file collects its COMM and SSND chunks in whatever order they come,
 * then aiffEncoding and aiffLength finish the layout. Problems become a refusal through refuse,
 * while a fractional AIFF rate or an empty data size followed by audio become warnings.
 */
#include "AudioFileHeader.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using Encoding = PcmLayout::Encoding;

// More chunks than any real file has before its samples.
constexpr int maxChunks = 10000;

// `before` names the chunk still being looked for when the cap was hit, such as "data chunk".
juce::String tooManyChunks(const char* before)
{
    return "it has more than " + juce::String(maxChunks) + " chunks before its " + before +
           ", more than any real file has: it is not read further";
}

juce::String contradiction(const juce::String& what)
{
    return "its header contradicts itself: " + what;
}

// `first` and `second` are the byte offsets of the two chunk headers, so the message points at
// both.
juce::String secondChunk(const char* name, juce::int64 first, juce::int64 second)
{
    return contradiction("it has two " + juce::String(name) + " chunks (at bytes " + juce::String(first) +
                         " and " + juce::String(second) + ")");
}

// What a recorder that was stopped before it could finish its header leaves behind.
juce::String stoppedRecorder(const char* chunk)
{
    return "its " + juce::String(chunk) +
           " says it holds nothing, but audio follows it to the end of the file: rendered to the file's end";
}

// A piece of the file, read whole or not at all.
class Bytes
{
public:
    // The block is zero-filled, so a failed read leaves zeros in every getter. ok_ is set only
    // when the position is non-negative, the seek succeeds and exactly `size` bytes arrive, and
    // callers check ok() before they rely on a field.
    Bytes(juce::InputStream& stream, juce::int64 position, int size)
        : data_(static_cast<size_t>(size), true)
    {
        ok_ = position >= 0 && stream.setPosition(position) && stream.read(data_.getData(), size) == size;
    }

    bool ok() const { return ok_; }
    // Every getter reads at `offset` without a bound of its own: the caller keeps offset plus the
    // field's width (4, 2 or 8 bytes) within the size given at construction.
    bool is(int offset, const char* id) const { return std::memcmp(at(offset), id, 4) == 0; }
    juce::uint32 le32(int offset) const { return juce::ByteOrder::littleEndianInt(at(offset)); }
    juce::uint16 le16(int offset) const { return juce::ByteOrder::littleEndianShort(at(offset)); }
    juce::uint64 le64(int offset) const { return juce::ByteOrder::littleEndianInt64(at(offset)); }
    juce::uint32 be32(int offset) const { return juce::ByteOrder::bigEndianInt(at(offset)); }
    juce::uint16 be16(int offset) const { return juce::ByteOrder::bigEndianShort(at(offset)); }
    const unsigned char* at(int offset) const
    {
        return static_cast<const unsigned char*>(data_.getData()) + offset;
    }

private:
    juce::MemoryBlock data_;
    bool ok_ = false;
};

// The kind is pcm even when refused, so the caller learns the file is WAV or AIFF but its samples
// cannot be read, rather than that it is unknown; the layout stays at its defaults.
AudioFileHeader::Result refuse(const juce::String& reason)
{
    AudioFileHeader::Result result;
    result.kind = AudioFileHeader::Kind::pcm;
    result.refusal = reason;
    return result;
}

// For example 3 gives "0x0003" and 0xfffe gives "0xfffe": the hex digits are padded on the left to
// four.
juce::String hex4(unsigned int value)
{
    return "0x" + juce::String::toHexString(static_cast<int>(value)).paddedLeft('0', 4);
}

// The sample rate of an AIFF file: an 80-bit extended float, sign, 15 bits of exponent and a
// 64-bit mantissa with its integer bit.
double extendedToDouble(const unsigned char* bytes)
{
    // Byte 0 holds the sign bit and the top 7 bits of the exponent, and byte 1 the rest of it.
    const int exponent = ((bytes[0] & 0x7f) << 8) | bytes[1];
    const auto mantissa = juce::ByteOrder::bigEndianInt64(bytes + 2);
    // A negative rate, or the all-ones exponent of an infinity or NaN, gives 0.0.
    if ((bytes[0] & 0x80) != 0 || exponent == 0x7fff)
        return 0.0;
    // The bias 16383 and the 63 fraction bits of the mantissa are taken off the exponent. For
    // example 44100 Hz is stored with exponent 0x400E (16398) and mantissa 44100 shifted up by 48,
    // and ldexp(44100 * 2^48, 16398 - 16383 - 63 = -48) gives 44100.
    return std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}

// The integer samples of a file: any depth from 1 to 32 bits, in containers that hold them.
juce::String checkIntegerDepth(int bits, int containerBytes)
{
    // An empty string means the depth is accepted. For example 24 bits in 3-byte containers pass,
    // 12 bits in 2-byte containers pass, and 24 bits in 2-byte containers are refused.
    if (bits < 1 || bits > 32)
        return "samples of " + juce::String(bits) +
               " bits cannot be read (integer samples take 1 to 32 bits)";
    if (containerBytes < 1 || containerBytes > 4 || bits > 8 * containerBytes)
        return contradiction(juce::String(bits) + "-bit samples in " + juce::String(containerBytes) +
                             "-byte containers");
    return {};
}

// The format chunk's fields as read; `tag` holds the sub-format's tag once the chunk is known to
// be extensible, and `rate` is the whole-number rate a WAV file stores.
struct WavFormat
{
    unsigned int tag = 0;
    int channels = 0;
    double rate = 0.0;
    int blockAlign = 0;
    int bits = 0;
    bool extensible = false;
};

// The format chunk's fields; the tag of an extensible format is that of its sub-format.
juce::String readWavFormat(juce::InputStream& stream, juce::int64 body, juce::uint32 size, WavFormat& format)
{
    // 16 bytes reach from the format tag through bits per sample.
    if (size < 16)
        return "its format chunk is malformed (" + juce::String(size) + " bytes, fewer than its fields take)";
    // 40 bytes are read only when the chunk has them, so the sub-format at offset 24 of an
    // extensible chunk is present; otherwise only the 16 common bytes are read, and nothing past
    // the chunk.
    const Bytes fields(stream, body, size >= 40 ? 40 : 16);
    if (!fields.ok())
        return "its format chunk is cut short";
    format.tag = fields.le16(0);
    format.channels = fields.le16(2);
    format.rate = fields.le32(4);
    format.blockAlign = fields.le16(12);
    format.bits = fields.le16(14);
    // 0xfffe is the extensible format, whose actual format is given by its sub-format.
    format.extensible = format.tag == 0xfffe;
    if (format.extensible)
    {
        if (size < 40)
            return "its extensible format chunk is malformed (" + juce::String(size) + " bytes)";
        // The first two bytes of the sub-format, read little-endian, carry the format tag (1 or 3
        // for the formats read here).
        format.tag = fields.le16(24);
    }
    return {};
}

// How the samples of a WAV format chunk are stored.
juce::String wavLayout(const WavFormat& format, PcmLayout& layout)
{
    // The layout fields are filled before each check, so a refused result still carries what the
    // chunk said.
    if (format.channels < 1)
        return "its format chunk names no channels";
    layout.numChannels = format.channels;
    layout.sampleRate = format.rate;
    layout.bitsPerSample = format.bits;
    // The container size comes from the frame size: 2 channels with a block align of 6 give 3-byte
    // containers.
    layout.containerBytes = format.blockAlign / format.channels;
    // For example a block align of 7 bytes for 2 channels cannot be split evenly and is refused.
    if (format.blockAlign % format.channels != 0)
        return contradiction("frames of " + juce::String(format.blockAlign) + " bytes for " +
                             juce::String(format.channels) + " channels");
    // A plain format chunk of samples names no container: they take the bytes their bits need, and
    // a block align that says otherwise would be read one way here and another way elsewhere.
    const int neededBytes = (format.bits + 7) / 8;
    // Tag 1 is integer PCM and tag 3 IEEE floating point.
    const bool uncompressed = format.tag == 1 || format.tag == 3;
    // Only a plain chunk must pack its samples tightly: 16-bit stereo needs a block align of 4,
    // while an extensible chunk may put 20-bit samples in 3-byte containers. A depth of 0 is left
    // for checkIntegerDepth to refuse.
    if (uncompressed && !format.extensible && format.bits >= 1 &&
        format.blockAlign != format.channels * neededBytes)
        return contradiction(juce::String(format.channels) + " channels of " + juce::String(format.bits) +
                             " bits take " + juce::String(format.channels * neededBytes) +
                             " bytes a frame, but its block align says " + juce::String(format.blockAlign));

    if (format.tag == 1)
    {
        // WAV stores one-byte samples unsigned and wider ones as signed integers.
        layout.encoding = layout.containerBytes == 1 ? Encoding::unsignedInteger : Encoding::signedInteger;
        return checkIntegerDepth(format.bits, layout.containerBytes);
    }
    if (format.tag == 3)
    {
        layout.encoding = Encoding::floatingPoint;
        // A 32-bit float must sit in a 4-byte container and a 64-bit one in an 8-byte container:
        // 32 bits in 8 bytes are refused.
        if ((format.bits != 32 && format.bits != 64) || layout.containerBytes * 8 != format.bits)
            return "floating-point samples of " + juce::String(format.bits) + " bits (format tag " +
                   hex4(format.tag) + ") cannot be read exactly: only 32 and 64 bits can";
        return {};
    }
    // The tag shown is the sub-format's for an extensible chunk.
    return "format tag " + hex4(format.tag) + " is neither integer PCM nor floating point: it cannot be read";
}

// The samples of a WAV file: its data chunk at `body`, of dataBytes bytes as its header says.
AudioFileHeader::Result wavData(juce::InputStream& stream, const WavFormat& format, juce::int64 body,
                                juce::uint64 dataBytes)
{
    // The refusal from wavLayout is kept, and the position and length are still filled in beside
    // it.
    AudioFileHeader::Result result;
    result.kind = AudioFileHeader::Kind::pcm;
    result.refusal = wavLayout(format, result.layout);
    auto& layout = result.layout;
    layout.dataStart = body;
    // jmax keeps the division defined when the layout gives no frame size.
    const auto frameBytes = juce::uint64(juce::jmax(1, layout.frameBytes()));
    // An RF64 data size above the largest int64 is held to that maximum rather than turned
    // negative.
    layout.frames = static_cast<juce::int64>(
        juce::jmin<juce::uint64>(dataBytes / frameBytes, std::numeric_limits<juce::int64>::max()));
    const auto fileEnd = stream.getTotalLength();
    // For example a data size of 0, a body at byte 44 and 4000 more bytes in the file, with 4-byte
    // frames, give 1000 frames and a warning.
    if (dataBytes == 0 && fileEnd - body >= layout.frameBytes() && layout.frameBytes() > 0)
    {
        layout.frames = (fileEnd - body) / layout.frameBytes();
        result.warnings.add(stoppedRecorder("data chunk"));
    }
    // A WAV file has one length, so the frames it claims and the frames it stores are the same.
    layout.storedFrames = layout.frames;
    return result;
}

// An AIFF file may give its rate as any number, a WAV file only as a whole one: the render runs,
// and its output is written, at the nearest whole rate.
double wholeRate(double rate, juce::StringArray& warnings)
{
    // For example 44100.4 gives 44100 and a warning, and 44100 exactly comes back unchanged. NaN,
    // values below 1 (such as 0.3) and values from 1e9 up also come back unchanged, without a
    // warning.
    const double whole = std::round(rate);
    if (whole == rate || !(whole >= 1.0 && whole < 1.0e9))
        return rate;
    // Trailing zeros and a bare point are trimmed: 44100.5 prints as "44100.5", not
    // "44100.500000".
    warnings.add(
        "its sample rate of " + juce::String(rate, 6).trimCharactersAtEnd("0").trimCharactersAtEnd(".") +
        " Hz is not a whole number: it is rendered and written at " + juce::String(whole, 0) + " Hz");
    return whole;
}

// How the samples of an AIFF or AIFF-C file are stored, by its compression type.
juce::String aiffEncoding(const juce::String& type, PcmLayout& layout)
{
    // NONE and twos hold big-endian integers, sowt little-endian ones.
    if (type == "NONE" || type == "twos" || type == "sowt")
    {
        // The container is the bit depth rounded up to whole bytes: 24 bits take 3 and 12 bits
        // take 2.
        layout.containerBytes = (layout.bitsPerSample + 7) / 8;
        layout.bigEndian = type != "sowt";
        return checkIntegerDepth(layout.bitsPerSample, layout.containerBytes);
    }
    if (type == "fl32" || type == "FL32" || type == "fl64" || type == "FL64")
    {
        // Both the lower-case and the upper-case spellings are taken as the same encoding.
        const int bits = type.endsWith("32") ? 32 : 64;
        layout.encoding = Encoding::floatingPoint;
        layout.containerBytes = bits / 8;
        layout.bigEndian = true;
        if (layout.bitsPerSample != bits)
            return contradiction("its compression '" + type + "' stores samples of " + juce::String(bits) +
                                 " bits, but its COMM chunk says " + juce::String(layout.bitsPerSample));
        return {};
    }
    // `type` has had every byte other than a letter, digit or space replaced by '?', so the
    // message shows only those.
    return "its compression '" + type + "' cannot be read";
}

// The frames an AIFF file claims (its COMM chunk) and those its SSND chunk has room for.
void aiffLength(juce::int64 fileEnd, juce::int64 commonFrames, juce::int64 soundBytes,
                AudioFileHeader::Result& result)
{
    // The COMM count (`frames`) and what the SSND chunk holds (`storedFrames`) are kept apart and
    // may differ.
    auto& layout = result.layout;
    const int frameBytes = layout.frameBytes();
    // Without a frame size both lengths stay at their defaults.
    if (frameBytes <= 0)
        return;
    layout.frames = commonFrames;
    layout.storedFrames = soundBytes / frameBytes;
    // For example an SSND size that leaves 0 sample bytes, data from byte 54 and 54 + 8000 bytes
    // in the file, with 4-byte frames, give 2000 stored frames.
    if (soundBytes == 0 && fileEnd - layout.dataStart >= frameBytes)
    {
        layout.storedFrames = (fileEnd - layout.dataStart) / frameBytes;
        // A non-zero COMM count is kept; only a count of 0 is taken from what is on disk.
        if (commonFrames == 0)
            layout.frames = layout.storedFrames;
        result.warnings.add(stoppedRecorder("SSND chunk"));
    }
}
} // namespace

// The 12 bytes are the container id, its size, and the form type; a file that matches neither WAV
// nor AIFF is tested for FLAC.
AudioFileHeader::Result AudioFileHeader::inspect(juce::InputStream& stream)
{
    const Bytes start(stream, 0, 12);
    if (start.ok() && (start.is(0, "RIFF") || start.is(0, "RF64")) && start.is(8, "WAVE"))
        return inspectWav(stream, start.is(0, "RF64"));
    if (start.ok() && start.is(0, "FORM") && (start.is(8, "AIFF") || start.is(8, "AIFC")))
        return inspectAiff(stream, start.is(8, "AIFC"));

    Result result;
    // Only 4 bytes are read again, so a FLAC file shorter than 12 bytes is still recognised. A
    // file that matches nothing is unknown, with an empty refusal.
    const Bytes signature(stream, 0, 4);
    // A FLAC stream may follow an ID3 tag, which libFLAC passes over.
    if (signature.ok() && (signature.is(0, "fLaC") || std::memcmp(signature.at(0), "ID3", 3) == 0))
        result.kind = Kind::flac;
    return result;
}

AudioFileHeader::Result AudioFileHeader::inspectWav(juce::InputStream& stream, bool rf64)
{
    const auto fileEnd = stream.getTotalLength();
    const Bytes riff(stream, 4, 4);
    // An RF64 file keeps its sizes in its ds64 chunk; its RIFF size field says nothing.
    const juce::int64 riffEnd = rf64 ? fileEnd : 8 + juce::int64(riff.le32(0));
    // Chunks are read only up to the nearer end, so nothing past the file or past the RIFF is
    // read.
    const auto end = juce::jmin(riffEnd, fileEnd);

    WavFormat format;
    juce::int64 formatAt = -1;
    juce::uint64 ds64DataSize = 0;
    juce::int64 position = 12;
    int chunk = 0;
    // The walk ends at the chunk cap, when no room for an 8-byte header is left, or when a header
    // cannot be read; a data chunk ends it by returning from inside.
    for (; chunk < maxChunks && position + 8 <= end; ++chunk)
    {
        const Bytes header(stream, position, 8);
        if (!header.ok())
            break;
        const auto size = header.le32(4);
        const auto body = position + 8;
        if (header.is(0, "ds64"))
        {
            const Bytes ds64(stream, body, 16);
            // A ds64 chunk holds at least 28 bytes: the RIFF size, the data size and the sample
            // count (8 bytes each) and a table length. Only the first two are read, and the data
            // size is the one at offset 8.
            if (size < 28 || !ds64.ok())
                return refuse("its ds64 chunk is malformed");
            ds64DataSize = ds64.le64(8);
        }
        else if (header.is(0, "fmt "))
        {
            // A second format chunk could be read either way, so the file is refused.
            if (formatAt >= 0)
                return refuse(secondChunk("format", formatAt, position));
            const auto problem = readWavFormat(stream, body, size, format);
            if (problem.isNotEmpty())
                return refuse(problem);
            formatAt = position;
        }
        else if (header.is(0, "data"))
        {
            // Without the format before it the data's layout is unknown.
            if (formatAt < 0)
                return refuse("it is malformed: its data chunk comes before its format chunk");
            // In RF64 a data size of 0xffffffff defers to the ds64 chunk. Without a ds64 chunk
            // before it that size is 0, and wavData then reads to the file's end with a warning.
            return wavData(stream, format, body, rf64 && size == 0xffffffffu ? ds64DataSize : size);
        }
        // Chunks are padded to an even length: a 3-byte chunk is followed by one pad byte, so the
        // next header is 4 bytes after its body starts.
        position = body + juce::int64(size) + (size & 1);
    }

    const bool haveFormat = formatAt >= 0;
    // Hitting the cap is told apart from reaching the end.
    if (chunk == maxChunks && position + 8 <= end)
        return refuse(tooManyChunks(haveFormat ? "data chunk" : "format chunk"));
    // A RIFF that ends before the file does may hold the missing chunk in the bytes after it,
    // which are not read.
    if (riffEnd < fileEnd && !rf64)
        return refuse("it is malformed: its RIFF header ends at byte " + juce::String(riffEnd) + " of " +
                      juce::String(fileEnd) + ", before its " + (haveFormat ? "data chunk" : "format chunk"));
    return refuse(haveFormat ? "it has no data chunk" : "it has no format chunk");
}

AudioFileHeader::Result AudioFileHeader::inspectAiff(juce::InputStream& stream, bool aifc)
{
    const auto fileEnd = stream.getTotalLength();
    const Bytes form(stream, 4, 4);
    // The FORM size is big-endian and, like the RIFF size, counts the bytes after the 8-byte
    // header.
    const juce::int64 formEnd = 8 + juce::int64(form.be32(0));
    const auto end = juce::jmin(formEnd, fileEnd);

    Result result;
    result.kind = Kind::pcm;
    auto& layout = result.layout;
    juce::int64 commonAt = -1, soundAt = -1;
    juce::int64 commonFrames = 0, soundBytes = 0;
    // A plain AIFF COMM chunk has no compression field, so its samples are read as uncompressed
    // big-endian integers.
    char compression[4] = {'N', 'O', 'N', 'E'};

    juce::int64 position = 12;
    int chunk = 0;
    // Unlike the WAV walk, this one also stops once both COMM and SSND have been found, so later
    // chunks are not looked at.
    for (; chunk < maxChunks && position + 8 <= end && (commonAt < 0 || soundAt < 0); ++chunk)
    {
        const Bytes header(stream, position, 8);
        if (!header.ok())
            break;
        const auto size = header.be32(4);
        const auto body = position + 8;
        if (header.is(0, "COMM"))
        {
            if (commonAt >= 0)
                return refuse(secondChunk("COMM", commonAt, position));
            // The 18 bytes are channels (2), frame count (4), bits per sample (2) and the
            // extended-float rate (10).
            if (size < 18)
                return refuse("it is malformed: its COMM chunk is " + juce::String(size) +
                              " bytes, fewer than its fields take");
            // The AIFC compression type takes 4 more bytes; an AIFC COMM chunk of 18 to 21 bytes
            // keeps NONE.
            const Bytes common(stream, body, aifc && size >= 22 ? 22 : 18);
            if (!common.ok())
                return refuse("its COMM chunk is cut short");
            layout.numChannels = common.be16(0);
            commonFrames = common.be32(2);
            // The cast makes a depth field above 32767 negative, and a negative depth is refused
            // later.
            layout.bitsPerSample = static_cast<juce::int16>(common.be16(6));
            layout.sampleRate = wholeRate(extendedToDouble(common.at(8)), result.warnings);
            if (aifc && size >= 22)
                std::memcpy(compression, common.at(18), 4);
            commonAt = position;
        }
        else if (header.is(0, "SSND"))
        {
            const Bytes sound(stream, body, 8);
            // The first field is the offset from the end of the SSND fields to the first sample;
            // the block size after it is not used.
            const auto offset = juce::int64(sound.be32(0));
            // For example a size of 8 with offset 0 leaves 0 sample bytes and is accepted, while
            // offset 4 in the same chunk is refused.
            if (size < 8 || !sound.ok() || offset > juce::int64(size) - 8)
                return refuse("it is malformed: its SSND chunk is shorter than its own fields");
            // The samples start after the 8 bytes of offset and block size, plus the offset.
            layout.dataStart = body + 8 + offset;
            soundBytes = juce::int64(size) - 8 - offset;
            soundAt = position;
        }
        position = body + juce::int64(size) + (size & 1);
    }
    if (commonAt < 0 || soundAt < 0)
    {
        if (chunk == maxChunks && position + 8 <= end)
            return refuse(tooManyChunks(commonAt < 0 ? "COMM chunk" : "SSND chunk"));
        return refuse(juce::String("it has no ") + (commonAt >= 0 ? "SSND" : "COMM") + " chunk");
    }
    // This check waits until both chunks are found, so a file without an SSND chunk is refused as
    // missing it first.
    if (layout.numChannels < 1)
        return refuse("its COMM chunk names no channels");

    // Only letters, digits and spaces: the four bytes come from the file.
    juce::String type;
    // NUL bytes are dropped, so a type with NULs in it is shorter than 4 characters and matches no
    // known compression.
    for (const char c : compression)
        if (c != 0)
            type += juce::CharacterFunctions::isLetterOrDigit(c) || c == ' ' ? c : '?';
    // The length is worked out even when the encoding is refused, so the result carries both.
    result.refusal = aiffEncoding(type, layout);
    aiffLength(fileEnd, commonFrames, soundBytes, result);
    return result;
}
