// The artwork generator run as the build runs it: two runs draw identical bytes, equal to the
// pictures compiled into the plug-in, and a run that cannot draw says so and writes nothing.
#include "common/ScratchFolder.h"

#include <BinaryData.h>

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
// exitCode stays -1 when the tool cannot be started or does not finish in time, so either case
// fails the exit-code assertions below, with whatever output was read shown alongside.
struct Run
{
    int exitCode = -1;
    juce::String output;
};

// Runs the built tool with the font folder and the output folder as its two arguments, capturing
// stdout and stderr together in one string.
Run runGenerator(const juce::String& fontFolder, const juce::File& outputFolder)
{
    juce::ChildProcess process;
    Run run;
    if (!process.start(juce::StringArray{CAVINDEL_ARTWORK_TOOL, fontFolder, outputFolder.getFullPathName()},
                       juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    // The output is read to the end before waiting, so the 120-second wait only bounds how long
    // the process takes to exit after its pipes close.
    run.output = process.readAllProcessOutput();
    if (!process.waitForProcessToFinish(120000))
    {
        process.kill();
        return run;
    }
    run.exitCode = static_cast<int>(process.getExitCode());
    return run;
}

juce::MemoryBlock contents(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}
} // namespace

TEST(ArtworkGenerator, DrawsTheSameBytesEveryRunAsTheBuildEmbedded)
{
    // Each run draws into its own scratch folder, into an "artwork" subfolder that does not exist
    // yet, so the second run cannot find or reuse anything the first one wrote.
    ScratchFolder first("cavindel-artwork"), second("cavindel-artwork");
    ASSERT_TRUE(first.get().isDirectory());
    ASSERT_TRUE(second.get().isDirectory());
    const auto out1 = first.get().getChildFile("artwork");
    const auto out2 = second.get().getChildFile("artwork");
    const auto run1 = runGenerator(CAVINDEL_FONT_DIR, out1);
    const auto run2 = runGenerator(CAVINDEL_FONT_DIR, out2);
    ASSERT_EQ(run1.exitCode, 0) << run1.output;
    ASSERT_EQ(run2.exitCode, 0) << run2.output;

    struct Case
    {
        const char* file;
        const char* embedded; // null for the review sheet, which is not compiled in
        int embeddedSize;
    };
    const Case cases[] = {
        {"background.png", BinaryData::background_png, BinaryData::background_pngSize},
        {"footswitch.png", BinaryData::footswitch_png, BinaryData::footswitch_pngSize},
        {"sliderhandle.png", BinaryData::sliderhandle_png, BinaryData::sliderhandle_pngSize},
        {"logostrip.png", BinaryData::logostrip_png, BinaryData::logostrip_pngSize},
        {"contact-sheet.png", nullptr, 0},
    };
    for (const auto& c : cases)
    {
        // A missing or empty file yields an empty block, which this assertion stops on before the
        // byte comparisons.
        const auto bytes = contents(out1.getChildFile(c.file));
        ASSERT_GT(bytes.getSize(), 0u) << c.file;
        EXPECT_TRUE(bytes == contents(out2.getChildFile(c.file))) << c.file << " differs between runs";
        if (c.embedded != nullptr)
        {
            EXPECT_TRUE(bytes == juce::MemoryBlock(c.embedded, static_cast<size_t>(c.embeddedSize)))
                << c.file << " differs from the compiled-in copy";
        }
    }
}

TEST(ArtworkGenerator, MissingFontsFailTheRunAndWriteNothing)
{
    ScratchFolder scratch("cavindel-artwork");
    ASSERT_TRUE(scratch.get().isDirectory());
    const auto out = scratch.get().getChildFile("artwork");
    // The font folder named here is never created, so the run must fail on the first font it looks
    // for, and "artwork" must not exist afterwards, not even as an empty folder.
    const auto run = runGenerator(scratch.get().getChildFile("no-fonts-here").getFullPathName(), out);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("OpenSans-Regular.ttf")) << run.output;
    EXPECT_FALSE(out.exists());
}
