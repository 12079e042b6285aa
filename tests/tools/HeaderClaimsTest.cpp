// Input files whose headers claim more audio than the file holds, made byte by byte: the render
// stops at what the file really holds, says so, and never writes the claimed length.
#include "Renderer.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
constexpr int heldFrames = 100; // the frames every crafted uncompressed file holds
constexpr int sampleRate = 48000;
constexpr int tailFrames = 480;

// While it lives, no file this program writes can grow past a limit (a write beyond it fails),
// so that a render that trusts a claimed length fails fast instead of filling the disk.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = std::min(bytes, previous_.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;

    JUCE_DECLARE_NON_COPYABLE(ScopedFileSizeLimit)
};

// The 16-bit stereo sample every crafted file holds at a frame: never zero, so that silence
// padded in where the file has nothing cannot pass for it; below half scale, where the
// framework's FLAC writer keeps every value exactly.
juce::int16 sampleAt(int frame, int channel)
{
    const int value = 1000 + 29 * (frame % 500);
    return static_cast<juce::int16>(channel == 0 ? value : -value);
}

void writeFrames(juce::MemoryOutputStream& out, int frames, bool bigEndian)
{
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            bigEndian ? out.writeShortBigEndian(sampleAt(i, c)) : out.writeShort(sampleAt(i, c));
}

void writeFormatChunk(juce::MemoryOutputStream& out)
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
juce::MemoryBlock wavFile(juce::uint32 dataBytes, int frames)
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
juce::MemoryBlock rf64File(juce::int64 dataBytes, int frames)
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
juce::MemoryBlock aiffFile(juce::int32 commFrames, juce::uint32 ssndBytes, int frames)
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
juce::MemoryBlock flacFile(int frames)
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
juce::MemoryBlock withLargestClaim(juce::MemoryBlock flac)
{
    auto* bytes = static_cast<unsigned char*>(flac.getData());
    bytes[21] |= 0x0f;
    for (int i = 22; i < 26; ++i)
        bytes[i] = 0xff;
    return flac;
}

juce::MemoryBlock cutTo(juce::MemoryBlock bytes, double fraction)
{
    bytes.setSize(static_cast<size_t>(static_cast<double>(bytes.getSize()) * fraction));
    return bytes;
}
} // namespace

TEST(HeaderClaims, RenderStopsWhereTheFileEndsAndSaysSo)
{
    constexpr int flacFrames = 6 * 4096;
    const auto flac = flacFile(flacFrames);
    ASSERT_GT(flac.getSize(), 100u);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        int expectedFrames; // -1: fewer than the file claims and more than a third of them
        bool cutShort;
    };
    const Case cases[] = {
        {"honest.wav", wavFile(heldFrames * 4, heldFrames), heldFrames, false},
        {"claims-4-GB.wav", wavFile(0xfffffff0u, heldFrames), heldFrames, true},
        {"third-missing.wav", wavFile(heldFrames * 6, heldFrames), heldFrames, true},
        {"ds64-claims-2^63.wav", rf64File(0x7fffffffffffff00, heldFrames), heldFrames, true},
        {"ssnd-claims-4-GB.aiff", aiffFile(0x7fffffff, 0xfffffff0u, heldFrames), heldFrames, true},
        {"comm-claims-more.aiff", aiffFile(heldFrames * 3, heldFrames * 12, heldFrames), heldFrames, true},
        {"honest.flac", flac, flacFrames, false},
        {"claims-2^36.flac", withLargestClaim(flac), flacFrames, true},
        {"cut-short.flac", cutTo(flac, 2.0 / 3.0), -1, true},
    };

    TemporaryFolder folder;
    // A render that believed any of these claims would write gigabytes.
    const ScopedFileSizeLimit limit(16 * 1024 * 1024);

    for (const auto& c : cases)
    {
        const auto input = folder.file(c.name);
        ASSERT_TRUE(input.replaceWithData(c.bytes.getData(), c.bytes.getSize()));
        RenderOptions options;
        options.inputFile = input;
        options.outputFile = folder.file("out.wav");
        options.tailSeconds = static_cast<double>(tailFrames) / sampleRate;
        options.settings.push_back({"onBypass", "off", false}); // what comes out is what was read
        Renderer renderer;
        const auto outcome = renderer.render(options);
        ASSERT_TRUE(outcome.ok()) << c.name << ": " << outcome.error;

        const auto warnings = outcome.warnings.joinIntoString("\n");
        EXPECT_EQ(warnings.contains("cut short"), c.cutShort) << c.name << ": " << warnings;
        const auto output = TemporaryFolder::readAudio(options.outputFile);
        ASSERT_EQ(output.getNumChannels(), 2) << c.name;
        const int frames = output.getNumSamples() - tailFrames;
        if (c.expectedFrames >= 0)
            EXPECT_EQ(frames, c.expectedFrames) << c.name;
        else
            EXPECT_TRUE(frames > flacFrames / 3 && frames < flacFrames) << c.name << ": " << frames;
        EXPECT_EQ(outcome.statistics.inputSamples, frames) << c.name;

        // Every frame rendered is one the file holds: none is padding.
        int wrong = 0;
        for (int c2 = 0; c2 < 2; ++c2)
            for (int i = 0; i < juce::jmax(0, frames); ++i)
                if (std::abs(output.getSample(c2, i) - static_cast<float>(sampleAt(i, c2)) / 32768.0f) >
                    1.0e-6f)
                    ++wrong;
        EXPECT_EQ(wrong, 0) << c.name;
    }
}
