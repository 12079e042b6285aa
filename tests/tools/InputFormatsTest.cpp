// Inputs in every sample format WAV and AIFF allow, made byte by byte: each is rendered as the
// file holds it, recognised by its content whatever its name, or refused with its reason.
#include "CraftedPcm.h"
#include "Renderer.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
using CraftedPcm::Aiff;
using CraftedPcm::Wav;

// Each crafted input and what its render must show. A non-null refusal means the render has to
// fail with an error containing that text and leave no output file. Otherwise every sample has to
// come back exactly as the file holds it.
struct Case
{
    const char* name;
    juce::MemoryBlock bytes;
    const char* refusal; // nullptr: rendered, every sample as the file holds it
    // When this stays null, the render must give no warnings at all, not merely lack one
    // particular warning.
    const char* warning = nullptr;
    // The rate read back from the output is compared exactly with this. Only the 44100.5 Hz AIFF
    // case changes it, to 44101.
    double outputRate = CraftedPcm::sampleRate;
};

// A crafted file's description with one thing changed.
template <typename Spec, typename Change>
Spec with(Spec spec, Change change)
{
    // The description arrives by value, so the change edits a copy and leaves the default passed
    // in (such as Wav{}) as it was.
    change(spec);
    return spec;
}

// Keeps the first count bytes of a crafted file. header-only.wav uses it with 44 bytes, so the
// render finds a header and no audio after it.
juce::MemoryBlock firstBytes(juce::MemoryBlock bytes, size_t count)
{
    bytes.setSize(count);
    return bytes;
}

// Wav and Aiff are brace-initialised by position. with() is used where a single field further
// along must change while the rest keep their defaults.
std::vector<Case> cases()
{
    // Cases with a warning give it as the fourth element after a null refusal. The fractional-rate
    // case alone adds a fifth, its output rate.
    return {
        {"pcm-12-bits-in-2-bytes.wav", CraftedPcm::wav({1, 12, 2}), nullptr},
        {"pcm-20-bits-in-3-bytes.wav", CraftedPcm::wav({1, 20, 3}), nullptr},
        {"pcm-7-bits.wav", CraftedPcm::wav({1, 7, 1}), nullptr},
        {"pcm-8-bits.wav", CraftedPcm::wav({1, 8, 1}), nullptr},
        {"pcm-12-bits-extensible.wav", CraftedPcm::wav({1, 12, 2, true}), nullptr},
        {"float-64-bits.wav", CraftedPcm::wav({3, 64, 8}), nullptr},
        {"named.wave", CraftedPcm::wav({}), nullptr},
        {"no-extension", CraftedPcm::wav({}), nullptr},
        {"data-size-0.wav", CraftedPcm::wav({1, 16, 2, false, false, true}), nullptr, "holds nothing"},
        {"float-16-bits.wav", CraftedPcm::wav({3, 16, 2}),
         "floating-point samples of 16 bits (format tag 0x0003)"},
        {"float-24-bits-extensible.wav", CraftedPcm::wav({3, 24, 3, true}),
         "floating-point samples of 24 bits (format tag 0x0003)"},
        {"adpcm.wav", CraftedPcm::wav({2, 4, 2}), "format tag 0x0002 is neither"},
        {"riff-size-12.wav", CraftedPcm::wav({1, 16, 2, false, false, false, 12}),
         "RIFF header ends at byte 20"},
        {"data-before-fmt.wav", CraftedPcm::wav({1, 16, 2, false, true}),
         "data chunk comes before its format"},
        {"sample-size-12.aiff", CraftedPcm::aiff({12}), nullptr},
        {"sample-size-20.aiff", CraftedPcm::aiff({20}), nullptr},
        {"sound-before-common.aiff", CraftedPcm::aiff({16, 18, nullptr, true}), nullptr},
        {"named.aifc", CraftedPcm::aiff({16, 18, "NONE"}), nullptr},
        {"little-endian.aifc", CraftedPcm::aiff({16, 18, "sowt"}), nullptr},
        {"sample-size-0.aiff", CraftedPcm::aiff({0}), "samples of 0 bits"},
        {"comm-4-bytes.aiff", CraftedPcm::aiff({16, 4}), "COMM chunk is 4 bytes"},
        {"fl32.aifc", CraftedPcm::aiff({32, 18, "fl32"}), nullptr},
        // Headers other tools read differently: refused, or read with a word on what was done.
        {"fl32-sample-size-0.aifc", CraftedPcm::aiff({0, 18, "fl32"}),
         "'fl32' stores samples of 32 bits, but its COMM chunk says 0"},
        {"16-bits-block-align-8.wav", CraftedPcm::wav(with(Wav{}, [](Wav& w) { w.blockAlign = 8; })),
         "2 channels of 16 bits take 4 bytes a frame, but its block align says 8"},
        {"8-bits-block-align-4.wav", CraftedPcm::wav(with(Wav{1, 8, 1}, [](Wav& w) { w.blockAlign = 4; })),
         "2 channels of 8 bits take 2 bytes a frame, but its block align says 4"},
        {"two-format-chunks.wav", CraftedPcm::wav(with(Wav{}, [](Wav& w) { w.formatChunks = 2; })),
         "contradicts itself: it has two format chunks"},
        {"two-comm-chunks.aiff", CraftedPcm::aiff(with(Aiff{}, [](Aiff& a) { a.commonChunks = 2; })),
         "contradicts itself: it has two COMM chunks"},
        {"20000-junk-chunks.wav", CraftedPcm::wav(with(Wav{}, [](Wav& w) { w.junkChunks = 20000; })),
         "more than 10000 chunks before its format chunk"},
        {"header-only.wav", firstBytes(CraftedPcm::wav({}), 44),
         "it holds no audio, though its header promises 240 samples"},
        {"stopped-recorder.aiff", CraftedPcm::aiff(with(Aiff{}, [](Aiff& a) { a.stoppedRecorder = true; })),
         nullptr, "its SSND chunk says it holds nothing, but audio follows it to the end of the file"},
        {"comm-claims-more.aiff", CraftedPcm::aiff(with(Aiff{}, [](Aiff& a) { a.claimedFrames = 480; })),
         nullptr, "holds fewer samples than its header claims (240 of 480)"},
        {"rate-44100.5.aiff", CraftedPcm::aiff(with(Aiff{}, [](Aiff& a) { a.sampleRate = 44100.5; })),
         nullptr,
         "its sample rate of 44100.5 Hz is not a whole number: it is rendered and written at 44101 Hz",
         44101},
    };
}
} // namespace

TEST(InputFormats, EachIsRenderedAsItHoldsItOrRefusedWithItsReason)
{
    // One folder serves every case. Each input keeps its own name, but all renders write the same
    // out.wav.
    TemporaryFolder folder;
    for (const auto& c : cases())
    {
        SCOPED_TRACE(c.name);
        // named.wave and no-extension depend on the input keeping this exact name, because they
        // must be recognised by content alone.
        const auto input = folder.file(c.name);
        ASSERT_TRUE(input.replaceWithData(c.bytes.getData(), c.bytes.getSize()));
        RenderOptions options;
        options.inputFile = input;
        options.outputFile = folder.file("out.wav");
        // out.wav is shared, so an earlier case's output has to go first. Otherwise a refused case
        // would find it and fail the check that nothing was written.
        options.outputFile.deleteFile();
        options.settings.push_back({"onBypass", "off", false}); // what comes out is what was read
        Renderer renderer;
        const auto outcome = renderer.render(options);

        // A refusal needs the render to fail, the error to carry the expected reason, and no
        // output file to have been created.
        if (c.refusal != nullptr)
        {
            EXPECT_FALSE(outcome.ok());
            EXPECT_TRUE(outcome.error.contains(c.refusal)) << outcome.error;
            EXPECT_FALSE(options.outputFile.exists());
            continue;
        }
        // A render that should succeed but fails is reported, and the case is skipped, since every
        // later check reads its output.
        if (!outcome.ok())
        {
            ADD_FAILURE() << outcome.error;
            continue;
        }
        const auto warnings = outcome.warnings.joinIntoString("\n");
        if (c.warning != nullptr)
            EXPECT_TRUE(warnings.contains(c.warning)) << warnings;
        else
            EXPECT_TRUE(warnings.isEmpty()) << warnings;

        // readAudio also fills in the file's sample rate. The exact comparison means the
        // fractional AIFF rate must come out as 44101, not 44100.5.
        double outputRate = 0.0;
        const auto output = TemporaryFolder::readAudio(options.outputFile, &outputRate);
        EXPECT_EQ(outputRate, c.outputRate);
        EXPECT_EQ(output.getNumSamples(), CraftedPcm::frames);
        // Samples are only indexed once the channel and frame counts match. This keeps getSample
        // from reading past the buffer when a format decodes to the wrong shape.
        if (output.getNumChannels() != CraftedPcm::channels || output.getNumSamples() != CraftedPcm::frames)
        {
            ADD_FAILURE() << output.getNumChannels() << " channels of " << output.getNumSamples()
                          << " frames";
            continue;
        }
        // The comparison is exact, not within a tolerance, so every format, from 7-bit PCM to
        // 64-bit float, must decode to the same floats that valueAt gives.
        int wrong = 0;
        for (int ch = 0; ch < CraftedPcm::channels; ++ch)
            for (int i = 0; i < CraftedPcm::frames; ++i)
                wrong += output.getSample(ch, i) != CraftedPcm::valueAt(i, ch) ? 1 : 0;
        EXPECT_EQ(wrong, 0);
        // The crafted signal's largest magnitude has to be measured as exactly 0.5.
        EXPECT_EQ(outcome.statistics.output.peak, 0.5f);
    }
}

namespace
{
// A stereo PCM WAV file of `bits` bits holding these values on both channels.
juce::MemoryBlock integerWav(const std::vector<int>& values, int bits)
{
    // Only whole-byte depths work here: 16 bits gives 2 bytes a sample and 24 gives 3, so a stereo
    // frame takes 4 or 6 bytes.
    const int bytes = bits / 8;
    juce::MemoryOutputStream out;
    out.write("RIFF", 4);
    out.writeInt(static_cast<int>(36 + values.size() * 2 * static_cast<size_t>(bytes)));
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    out.writeInt(16);
    out.writeShort(1);
    out.writeShort(2);
    out.writeInt(CraftedPcm::sampleRate);
    out.writeInt(CraftedPcm::sampleRate * 2 * bytes);
    out.writeShort(static_cast<short>(2 * bytes));
    out.writeShort(static_cast<short>(bits));
    out.write("data", 4);
    out.writeInt(static_cast<int>(values.size() * 2 * static_cast<size_t>(bytes)));
    // Each value goes to both channels, low byte first, keeping only the bottom `bytes` bytes. At
    // 24 bits, -8388608 is written as 0x00, 0x00, 0x80.
    for (const int value : values)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < bytes; ++i)
                out.writeByte(static_cast<char>(value >> (8 * i)));
    return out.getMemoryBlock();
}

// The integers a WAV file holds on its first channel, at its own depth.
std::vector<int> integersIn(const juce::File& file)
{
    // The reader takes ownership of the stream (the true argument). A file it cannot open yields
    // an empty vector, which the size assertion then catches.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    std::vector<int> values(static_cast<size_t>(reader->lengthInSamples));
    int* channels[] = {values.data(), nullptr};
    // Only the first channel is read. A null second slot and a count of one leave the other
    // channel unread.
    reader->read(channels, 1, 0, static_cast<int>(values.size()), false);
    // JUCE returns integer samples left-justified in 32 bits. Shifting right by 32 minus the depth
    // restores the file's own scale: at 24 bits, 0xFFFFFF00 becomes -1.
    for (auto& value : values)
        value >>= 32 - static_cast<int>(reader->bitsPerSample);
    return values;
}
} // namespace

// Switching the effect off, and setting mix 0 with level 5, must each reproduce every input
// integer exactly at 16 and at 24 bits.
TEST(InputFormats, SwitchedOffOrDryTheOutputNullsAgainstAnInputOfItsDepth)
{
    TemporaryFolder folder;
    using Settings = std::vector<RenderOptions::ParameterSetting>;
    const Settings switchedOff{{"onBypass", "0", false}};
    const Settings dryAtUnity{{"mix", "0", false}, {"level", "5", false}};

    for (const int bits : {16, 24})
    {
        // Both extremes, the steps around zero, and noise over the whole range.
        const int full = 1 << (bits - 1);
        std::vector<int> values{-full, full - 1, -1, 1, 0, -2, 2};
        // The generator is seeded with the depth, so the same noise comes back on every run.
        juce::Random random(bits);
        while (values.size() < 4000)
            values.push_back(random.nextInt(2 * full) - full);
        const auto input = folder.file("in-" + juce::String(bits) + ".wav");
        const auto bytes = integerWav(values, bits);
        ASSERT_TRUE(input.replaceWithData(bytes.getData(), bytes.getSize()));

        // Both settings render the same input file into the same out.wav, one after the other.
        for (const auto* settings : {&switchedOff, &dryAtUnity})
        {
            SCOPED_TRACE(juce::String(bits) + " bits, " + (*settings)[0].name);
            RenderOptions options;
            options.inputFile = input;
            options.outputFile = folder.file("out.wav");
            // The output is written at the input's depth. Any other depth would requantise the
            // samples, and the integers could no longer match.
            options.bitsPerSample = bits;
            options.settings = *settings;
            Renderer renderer;
            const auto outcome = renderer.render(options);
            ASSERT_TRUE(outcome.ok()) << outcome.error;

            const auto output = integersIn(options.outputFile);
            ASSERT_EQ(output.size(), values.size());
            // first starts at size, meaning no difference found. The jmin calls below keep the
            // message's indexing inside the vectors even when nothing differs.
            size_t differing = 0, first = values.size();
            for (size_t i = 0; i < values.size(); ++i)
                if (output[i] != values[i])
                {
                    first = juce::jmin(first, i);
                    ++differing;
                }
            EXPECT_EQ(differing, 0u) << "first at " << first << ": "
                                     << values[juce::jmin(first, values.size() - 1)] << " became "
                                     << output[juce::jmin(first, values.size() - 1)];
        }
    }
}
