#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <string>

// WAV and AIFF files of any sample format, made byte by byte, each holding the same two-channel
// square wave: valueAt(frame, channel). Its values (±1/2 and ±1/4) are exact in every container
// of every depth, so whatever a reader delivers can be compared sample by sample.
namespace CraftedPcm
{
constexpr int sampleRate = 48000;
constexpr int frames = 240;
constexpr int channels = 2;

inline float valueAt(int frame, int channel)
{
    return (channel == 0 ? 0.5f : -0.25f) * (frame % 2 == 0 ? 1.0f : -1.0f);
}

enum class Encoding
{
    integer, // signed, except in one-byte WAV containers, which are unsigned
    floatingPoint
};

// One sample in a container of `bytes` bytes, left-justified as both formats store samples.
inline void writeSample(juce::MemoryOutputStream& out, float value, int bytes, Encoding encoding,
                        bool bigEndian, bool unsignedBytes)
{
    juce::uint64 bits = 0;
    if (encoding == Encoding::floatingPoint && bytes == 8)
    {
        const double wide = value;
        std::memcpy(&bits, &wide, 8);
    }
    else if (encoding == Encoding::floatingPoint)
    {
        juce::uint32 narrow = 0;
        std::memcpy(&narrow, &value, 4);
        bits = narrow;
    }
    else
    {
        const auto full = static_cast<double>(juce::int64(1) << (8 * bytes - 1));
        auto integer = static_cast<juce::int64>(value * full);
        if (unsignedBytes)
            integer += static_cast<juce::int64>(full);
        bits = static_cast<juce::uint64>(integer);
    }
    for (int i = 0; i < bytes; ++i)
        out.writeByte(static_cast<char>(bits >> (8 * (bigEndian ? bytes - 1 - i : i))));
}

inline juce::MemoryBlock samples(int bytes, Encoding encoding, bool bigEndian, bool unsignedBytes)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            writeSample(out, valueAt(i, c), bytes, encoding, bigEndian, unsignedBytes);
    return out.getMemoryBlock();
}

struct Wav
{
    int tag = 1;
    int bits = 16;
    int containerBytes = 2;
    bool extensible = false;
    bool dataBeforeFormat = false;
    bool dataSizeZero = false; // as a recorder stopped before finishing its header leaves it
    int riffSize = -1;         // -1: the true size
    int blockAlign = -1;       // -1: the true one
    int formatChunks = 1;
    int junkChunks = 0; // empty chunks before the format chunk
};

inline juce::MemoryBlock wav(const Wav& spec)
{
    const auto encoding = spec.tag == 3 ? Encoding::floatingPoint : Encoding::integer;
    const auto data = samples(spec.containerBytes, encoding, false, spec.containerBytes == 1);

    juce::MemoryOutputStream format;
    format.writeShort(static_cast<short>(spec.extensible ? 0xfffe : spec.tag));
    format.writeShort(channels);
    format.writeInt(sampleRate);
    format.writeInt(sampleRate * channels * spec.containerBytes);
    format.writeShort(
        static_cast<short>(spec.blockAlign >= 0 ? spec.blockAlign : channels * spec.containerBytes));
    format.writeShort(static_cast<short>(spec.extensible ? 8 * spec.containerBytes : spec.bits));
    if (spec.extensible)
    {
        format.writeShort(22);
        format.writeShort(static_cast<short>(spec.bits)); // the valid bits
        format.writeInt(3);                               // front left and right
        format.writeShort(static_cast<short>(spec.tag));
        const unsigned char guidTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
        format.write(guidTail, sizeof guidTail);
    }

    juce::MemoryOutputStream chunks;
    auto chunk = [&chunks](const char* id, const juce::MemoryBlock& body, juce::uint32 size)
    {
        chunks.write(id, 4);
        chunks.writeInt(static_cast<int>(size));
        chunks << body;
    };
    const auto dataSize = spec.dataSizeZero ? 0u : static_cast<juce::uint32>(data.getSize());
    if (spec.dataBeforeFormat)
        chunk("data", data, dataSize);
    for (int i = 0; i < spec.junkChunks; ++i)
        chunk("JUNK", {}, 0);
    for (int i = 0; i < spec.formatChunks; ++i)
        chunk("fmt ", format.getMemoryBlock(), static_cast<juce::uint32>(format.getDataSize()));
    if (!spec.dataBeforeFormat)
        chunk("data", data, dataSize);

    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    out.writeInt(spec.riffSize >= 0 ? spec.riffSize : static_cast<int>(4 + chunks.getDataSize()));
    out.write("WAVE", 4);
    out << chunks.getMemoryBlock();
    return out.getMemoryBlock();
}

struct Aiff
{
    int bits = 16;
    int commSize = 18;
    const char* compression = nullptr; // AIFF-C when given ("NONE", "sowt", "fl32")
    bool soundBeforeCommon = false;
    // As a recorder stopped before finishing its header leaves it: no frames in COMM, an SSND
    // chunk of its fields alone, a FORM that ends there, and the samples after it all the same.
    bool stoppedRecorder = false;
    int claimedFrames = -1; // -1: the frames it holds
    int commonChunks = 1;
    double sampleRate = CraftedPcm::sampleRate;
};

// An 80-bit extended float, as AIFF gives its sample rate: sign, 15 bits of exponent, and a
// 64-bit mantissa with its integer bit.
inline void writeExtended(juce::MemoryOutputStream& out, double value)
{
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent); // value = fraction * 2^exponent
    out.writeShortBigEndian(static_cast<short>(exponent - 1 + 16383));
    out.writeInt64BigEndian(static_cast<juce::int64>(static_cast<juce::uint64>(std::ldexp(fraction, 64))));
}

inline juce::MemoryBlock aiff(const Aiff& spec)
{
    const bool aifc = spec.compression != nullptr;
    const bool isFloat = aifc && spec.compression[0] == 'f';
    const int bytes = isFloat ? 4 : juce::jmax(1, (spec.bits + 7) / 8);
    const bool bigEndian = !aifc || std::string(spec.compression) != "sowt";
    const auto data = samples(bytes, isFloat ? Encoding::floatingPoint : Encoding::integer, bigEndian, false);

    juce::MemoryOutputStream common;
    common.writeShortBigEndian(channels);
    common.writeIntBigEndian(spec.stoppedRecorder      ? 0
                             : spec.claimedFrames >= 0 ? spec.claimedFrames
                                                       : frames);
    common.writeShortBigEndian(static_cast<short>(spec.bits));
    writeExtended(common, spec.sampleRate);
    if (aifc)
        common.write(spec.compression, 4);

    juce::MemoryOutputStream sound;
    sound.writeIntBigEndian(0); // offset
    sound.writeIntBigEndian(0); // block size
    sound << data;

    juce::MemoryOutputStream chunks;
    auto chunk = [&chunks](const char* id, const juce::MemoryBlock& body, int size)
    {
        chunks.write(id, 4);
        chunks.writeIntBigEndian(size);
        chunks << body;
    };
    // A COMM chunk that says it is shorter than its fields holds only what it says.
    auto commonBlock = common.getMemoryBlock();
    if (!aifc && spec.commSize < static_cast<int>(commonBlock.getSize()))
        commonBlock.setSize(static_cast<size_t>(spec.commSize));
    const int soundSize = spec.stoppedRecorder ? 8 : static_cast<int>(sound.getDataSize());
    if (spec.soundBeforeCommon)
        chunk("SSND", sound.getMemoryBlock(), soundSize);
    for (int i = 0; i < spec.commonChunks; ++i)
        chunk("COMM", commonBlock, aifc ? static_cast<int>(commonBlock.getSize()) : spec.commSize);
    if (!spec.soundBeforeCommon)
        chunk("SSND", sound.getMemoryBlock(), soundSize);

    juce::MemoryOutputStream out;
    out.write("FORM", 4);
    const auto samplesAfterSound = static_cast<int>(data.getSize());
    out.writeIntBigEndian(static_cast<int>(4 + chunks.getDataSize()) -
                          (spec.stoppedRecorder ? samplesAfterSound : 0));
    out.write(aifc ? "AIFC" : "AIFF", 4);
    out << chunks.getMemoryBlock();
    return out.getMemoryBlock();
}
} // namespace CraftedPcm
