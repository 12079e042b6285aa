#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Audio files made byte by byte, whose headers may claim more than the files hold: 16-bit
// stereo at 48 kHz, holding sampleAt(frame, channel) at every frame they have.
namespace CraftedAudio
{
constexpr int sampleRate = 48000;

// The 16-bit stereo sample every crafted file holds at a frame: never zero, so that silence
// padded in where the file has nothing cannot pass for it; below half scale, where the
// framework's FLAC writer keeps every value exactly.
inline juce::int16 sampleAt(int frame, int channel)
{
    const int value = 1000 + 29 * (frame % 500);
    return static_cast<juce::int16>(channel == 0 ? value : -value);
}

inline void writeFrames(juce::MemoryOutputStream& out, int frames, bool bigEndian)
{
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            bigEndian ? out.writeShortBigEndian(sampleAt(i, c)) : out.writeShort(sampleAt(i, c));
}

inline void writeFormatChunk(juce::MemoryOutputStream& out)
{
    out.write("fmt ", 4);
    out.writeInt(16);
    out.writeShort(1); // PCM
    out.writeShort(2);
    out.writeInt(sampleRate);
    out.writeInt(sampleRate * 4);
    out.writeShort(4);
    out.writeShort(16);
}

// A WAV file whose data chunk claims dataBytes and which holds `frames` frames.
inline juce::MemoryBlock wavFile(juce::uint32 dataBytes, int frames)
{
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    out.writeInt(static_cast<int>(juce::jmin<juce::uint64>(0xffffffffu, 36 + juce::uint64(dataBytes))));
    out.write("WAVE", 4);
    writeFormatChunk(out);
    out.write("data", 4);
    out.writeInt(static_cast<int>(dataBytes));
    writeFrames(out, frames, false);
    return out.getMemoryBlock();
}

// An RF64 file whose ds64 chunk claims dataBytes.
// A WAV file of `channels` channels of `bits` bits, holding ten frames of quiet noise.
inline juce::MemoryBlock wideWavFile(int channels, int bits)
{
    const int frameBytes = channels * bits / 8;
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    out.writeInt(36 + 10 * frameBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    out.writeInt(16);
    out.writeShort(1);
    out.writeShort(static_cast<short>(channels));
    out.writeInt(sampleRate);
    out.writeInt(sampleRate * frameBytes);
    out.writeShort(static_cast<short>(frameBytes));
    out.writeShort(static_cast<short>(bits));
    out.write("data", 4);
    out.writeInt(10 * frameBytes);
    out.writeRepeatedByte(1, static_cast<size_t>(10 * frameBytes));
    return out.getMemoryBlock();
}

inline juce::MemoryBlock rf64File(juce::int64 dataBytes, int frames)
{
    juce::MemoryOutputStream out;
    out.write("RF64", 4);
    out.writeInt(-1);
    out.write("WAVE", 4);
    out.write("ds64", 4);
    out.writeInt(28);
    out.writeInt64(dataBytes); // the RIFF size
    out.writeInt64(dataBytes); // the data size
    out.writeInt64(0);         // the sample count
    out.writeInt(0);           // no table
    writeFormatChunk(out);
    out.write("data", 4);
    out.writeInt(-1);
    writeFrames(out, frames, false);
    return out.getMemoryBlock();
}

// An AIFF file whose COMM chunk claims commFrames and whose SSND chunk claims ssndBytes.
inline juce::MemoryBlock aiffFile(juce::int32 commFrames, juce::uint32 ssndBytes, int frames)
{
    juce::MemoryOutputStream out;
    out.write("FORM", 4);
    out.writeIntBigEndian(0x7fffffff);
    out.write("AIFF", 4);
    out.write("COMM", 4);
    out.writeIntBigEndian(18);
    out.writeShortBigEndian(2);
    out.writeIntBigEndian(commFrames);
    out.writeShortBigEndian(16);
    const unsigned char rate48k[10] = {0x40, 0x0e, 0xbb, 0x80, 0, 0, 0, 0, 0, 0};
    out.write(rate48k, sizeof rate48k);
    out.write("SSND", 4);
    out.writeIntBigEndian(static_cast<int>(ssndBytes));
    out.writeIntBigEndian(0); // offset
    out.writeIntBigEndian(0); // block size
    writeFrames(out, frames, true);
    return out.getMemoryBlock();
}

// A genuine FLAC file of `frames` frames, written by the framework's encoder.
inline juce::MemoryBlock flacFile(int frames)
{
    juce::AudioBuffer<float> buffer(2, frames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample(c, i, static_cast<float>(sampleAt(i, c)) / 32768.0f);
    juce::MemoryBlock bytes;
    {
        juce::FlacAudioFormat flac;
        auto stream = std::make_unique<juce::MemoryOutputStream>(bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer(
            flac.createWriterFor(stream.get(), sampleRate, 2, 16, {}, 0));
        if (writer == nullptr)
            return {};
        stream.release(); // the writer owns it now
        writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    }
    return bytes;
}

// The same FLAC file with the total samples in its STREAMINFO set to the largest it can say
// (2^36 - 1); the field's 36 bits start in the low half of the 22nd byte.
inline juce::MemoryBlock withLargestClaim(juce::MemoryBlock flac)
{
    auto* bytes = static_cast<unsigned char*>(flac.getData());
    bytes[21] |= 0x0f;
    for (int i = 22; i < 26; ++i)
        bytes[i] = 0xff;
    return flac;
}

inline juce::MemoryBlock cutTo(juce::MemoryBlock bytes, double fraction)
{
    bytes.setSize(static_cast<size_t>(static_cast<double>(bytes.getSize()) * fraction));
    return bytes;
}
} // namespace CraftedAudio
