// Input files whose headers claim more audio than the file holds, made byte by byte: the render
// stops at what the file really holds, says so, and never writes the claimed length.
#include "CraftedAudio.h"
#include "Renderer.h"
#include "ScopedFileSizeLimit.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace CraftedAudio;

constexpr int heldFrames = 100; // the frames every crafted uncompressed file holds
constexpr int tailFrames = 480;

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
        EXPECT_TRUE(outcome.ok()) << c.name << ": " << outcome.error;
        if (!outcome.ok())
            continue;

        const auto warnings = outcome.warnings.joinIntoString("\n");
        EXPECT_EQ(warnings.contains("holds fewer samples than its header claims"), c.cutShort)
            << c.name << ": " << warnings;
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
