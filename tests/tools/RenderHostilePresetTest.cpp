// The built cavindel-render program given a preset that hides deep nesting behind bytes that are
// not UTF-8: it refuses the preset and ends normally, instead of dying of a stack overflow.
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

TEST(RenderHostilePreset, OverlongMarkupIsRefusedAndTheProgramEndsNormally)
{
    TemporaryFolder folder;
    const auto levels = 30000;
    std::string document = "<zemviaPatch version=\"1.0\">";
    for (int i = 0; i < levels; ++i)
        document += "\xc0\xbc"
                    "a>";
    document += "</zemviaPatch>" + std::string(levels, ' ');
    const auto preset = folder.file("deep.zcvdp");
    ASSERT_TRUE(preset.replaceWithData(document.data(), document.size()));
    const auto out = folder.file("out.wav");

    // Through a shell, whose exit status tells a crash (128 + the signal).
    juce::ChildProcess process;
    ASSERT_TRUE(process.start(juce::StringArray{"/bin/sh", "-c", "ulimit -t 60; \"$0\" \"$@\"",
                                                CAVINDEL_RENDER_BINARY, "--preset", preset.getFullPathName(),
                                                "-o", out.getFullPathName()},
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = process.readAllProcessOutput();
    ASSERT_TRUE(process.waitForProcessToFinish(120000)) << output;
    EXPECT_EQ(process.getExitCode(), 1u) << output;
    EXPECT_TRUE(output.contains("not UTF-8")) << output;
    EXPECT_FALSE(out.exists());
}
