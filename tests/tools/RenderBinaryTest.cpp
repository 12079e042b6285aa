// The built cavindel-render program, run as a user would: exit codes, messages, and that a
// failed run leaves no file behind.
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
struct Run
{
    int exitCode = -1;
    juce::String output; // standard output and standard error together
};

Run runRender(const juce::StringArray& args)
{
    juce::StringArray command{CAVINDEL_RENDER_BINARY};
    command.addArray(args);
    juce::ChildProcess process;
    Run run;
    if (!process.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        run.output = "could not start " + command[0];
        return run;
    }
    run.output = process.readAllProcessOutput();
    if (!process.waitForProcessToFinish(120000))
    {
        process.kill();
        run.output << "\n(timed out)";
        return run;
    }
    run.exitCode = static_cast<int>(process.getExitCode());
    return run;
}
} // namespace

TEST(RenderBinary, HelpAndUsageErrors)
{
    const auto help = runRender({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_TRUE(help.output.contains("Usage: cavindel-render"));

    struct Case
    {
        juce::StringArray args;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "no output file"},
        {{"-o", "x.wav", "--block", "0"}, "between 1"},
        {{"-o", "x.wav", "--wobble"}, "unknown option --wobble"},
    };
    for (const auto& c : cases)
    {
        const auto run = runRender(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.joinIntoString(" ") << ": " << run.output;
        EXPECT_TRUE(run.output.contains(c.expected)) << run.output;
    }
}

TEST(RenderBinary, RendersTheDemoAndPrintsASummary)
{
    TemporaryFolder folder;
    const auto out = folder.file("demo.wav");
    const auto run = runRender({"-o", out.getFullPathName(), "--set", "rate=6.8", "--layout", "stereo"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* word : {"length", "peak in/out", "RMS in/out", "real time", "rate = 6.80 Hz"})
        EXPECT_TRUE(run.output.contains(word)) << word << " missing from:\n" << run.output;
    EXPECT_FALSE(run.output.contains("[#")) << "no progress bar when the output is not a terminal";
    const auto audio = TemporaryFolder::readAudio(out);
    EXPECT_EQ(audio.getNumChannels(), 2);
    EXPECT_GT(audio.getNumSamples(), 0);
    EXPECT_EQ(folder.fileNames(), juce::StringArray("demo.wav"));
}

TEST(RenderBinary, RefusalsExitWithOneAndWriteNothing)
{
    TemporaryFolder folder;
    const auto out = folder.file("out.wav").getFullPathName();
    const auto foreign = folder.file("foreign.zcvdp");
    foreign.replaceWithText("<zemviaPatch version=\"1.0\"><DeviceName>Other</DeviceName>"
                            "<Properties deviceProductID=\"com.example.other\" deviceVersion=\"1.0.0\" "
                            "presetVersion=\"1.0\"/></zemviaPatch>");
    const auto notPatch = folder.file("notes.zcvdp");
    notPatch.replaceWithText("<notes>hello</notes>");
    const auto kept = folder.file("kept.zcvdp");
    kept.replaceWithText("keep me");

    struct Case
    {
        juce::StringArray args;
        const char* expected;
    };
    const Case cases[] = {
        {{folder.file("missing.wav").getFullPathName(), "-o", out}, "no such file"},
        {{"-o", out, "--set", "speed=3"}, "unknown parameter \"speed\""},
        {{"-o", out, "--set", "depth=11"}, "outside"},
        {{"-o", folder.file("no/such/folder/out.wav").getFullPathName()}, "does not exist"},
        {{"-o", out, "--preset", foreign.getFullPathName()}, "another product"},
        {{"-o", out, "--preset", notPatch.getFullPathName()}, "not a patch"},
        {{"-o", out, "--preset", folder.file("gone.zcvdp").getFullPathName()}, "cannot read preset"},
        {{"-o", out, "--save-preset", kept.getFullPathName()}, "already exists; add --force"},
    };

    const auto before = folder.fileNames();
    for (const auto& c : cases)
    {
        const auto run = runRender(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args.joinIntoString(" ") << ": " << run.output;
        EXPECT_TRUE(run.output.contains(c.expected)) << c.expected << " missing from: " << run.output;
        EXPECT_EQ(folder.fileNames(), before) << c.args.joinIntoString(" ");
    }
    EXPECT_EQ(kept.loadFileAsString(), "keep me");
}

TEST(RenderBinary, SavesAPresetAndReadsItBack)
{
    TemporaryFolder folder;
    const auto preset = folder.file("slow.zcvdp").getFullPathName();
    const auto first = runRender(
        {"-o", folder.file("a.wav").getFullPathName(), "--set", "rate=1.5", "--save-preset", preset, "-q"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(first.output.isEmpty()) << "quiet prints nothing: " << first.output;

    const auto second = runRender({"-o", folder.file("b.wav").getFullPathName(), "--preset", preset});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(second.output.contains("preset slow.zcvdp")) << second.output;

    // The two renders used the same settings, so they sound the same.
    const auto a = TemporaryFolder::readAudio(folder.file("a.wav"));
    const auto b = TemporaryFolder::readAudio(folder.file("b.wav"));
    ASSERT_EQ(a.getNumSamples(), b.getNumSamples());
    float worst = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max(worst, std::abs(a.getSample(c, i) - b.getSample(c, i)));
    EXPECT_LT(worst, 1.0e-6f);
}
