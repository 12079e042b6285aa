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

struct Case
{
    const char* name;
    juce::MemoryBlock bytes;
    const char* refusal; // nullptr: rendered, every sample as the file holds it
    const char* warning = nullptr;
};

std::vector<Case> cases()
{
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
    };
}
} // namespace

TEST(InputFormats, EachIsRenderedAsItHoldsItOrRefusedWithItsReason)
{
    TemporaryFolder folder;
    for (const auto& c : cases())
    {
        SCOPED_TRACE(c.name);
        const auto input = folder.file(c.name);
        ASSERT_TRUE(input.replaceWithData(c.bytes.getData(), c.bytes.getSize()));
        RenderOptions options;
        options.inputFile = input;
        options.outputFile = folder.file("out.wav");
        options.outputFile.deleteFile();
        options.settings.push_back({"onBypass", "off", false}); // what comes out is what was read
        Renderer renderer;
        const auto outcome = renderer.render(options);

        if (c.refusal != nullptr)
        {
            EXPECT_FALSE(outcome.ok());
            EXPECT_TRUE(outcome.error.contains(c.refusal)) << outcome.error;
            EXPECT_FALSE(options.outputFile.exists());
            continue;
        }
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

        const auto output = TemporaryFolder::readAudio(options.outputFile);
        EXPECT_EQ(output.getNumSamples(), CraftedPcm::frames);
        if (output.getNumChannels() != CraftedPcm::channels || output.getNumSamples() != CraftedPcm::frames)
        {
            ADD_FAILURE() << output.getNumChannels() << " channels of " << output.getNumSamples()
                          << " frames";
            continue;
        }
        int wrong = 0;
        for (int ch = 0; ch < CraftedPcm::channels; ++ch)
            for (int i = 0; i < CraftedPcm::frames; ++i)
                wrong += output.getSample(ch, i) != CraftedPcm::valueAt(i, ch) ? 1 : 0;
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(outcome.statistics.output.peak, 0.5f);
    }
}

namespace
{
// A stereo PCM WAV file of `bits` bits holding these values on both channels.
juce::MemoryBlock integerWav(const std::vector<int>& values, int bits)
{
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
    for (const int value : values)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < bytes; ++i)
                out.writeByte(static_cast<char>(value >> (8 * i)));
    return out.getMemoryBlock();
}

// The integers a WAV file holds on its first channel, at its own depth.
std::vector<int> integersIn(const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    std::vector<int> values(static_cast<size_t>(reader->lengthInSamples));
    int* channels[] = {values.data(), nullptr};
    reader->read(channels, 1, 0, static_cast<int>(values.size()), false);
    for (auto& value : values)
        value >>= 32 - static_cast<int>(reader->bitsPerSample);
    return values;
}
} // namespace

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
        juce::Random random(bits);
        while (values.size() < 4000)
            values.push_back(random.nextInt(2 * full) - full);
        const auto input = folder.file("in-" + juce::String(bits) + ".wav");
        const auto bytes = integerWav(values, bits);
        ASSERT_TRUE(input.replaceWithData(bytes.getData(), bytes.getSize()));

        for (const auto* settings : {&switchedOff, &dryAtUnity})
        {
            SCOPED_TRACE(juce::String(bits) + " bits, " + (*settings)[0].name);
            RenderOptions options;
            options.inputFile = input;
            options.outputFile = folder.file("out.wav");
            options.bitsPerSample = bits;
            options.settings = *settings;
            Renderer renderer;
            const auto outcome = renderer.render(options);
            ASSERT_TRUE(outcome.ok()) << outcome.error;

            const auto output = integersIn(options.outputFile);
            ASSERT_EQ(output.size(), values.size());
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
