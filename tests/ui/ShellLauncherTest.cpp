// Opening the web page, the manual or the preset folder through the desktop: the opener gets the
// target intact, and once it has ended nothing of it stays behind as a child of this process.
// A stand-in "xdg-open" first on PATH records what it was asked to open; no browser starts.
#include "ui/kit/ShellLauncher.h"
#include "common/ScratchFolder.h"
#include "common/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
// The children of this process that the system still lists, zombies included: "pid state".
juce::StringArray childrenOfThisProcess()
{
    juce::StringArray children;
    const auto self = juce::String(static_cast<int>(::getpid()));
    for (const auto& entry :
         juce::RangedDirectoryIterator(juce::File("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto name = entry.getFile().getFileName();
        if (!name.containsOnly("0123456789"))
            continue;
        // Fields after the command's closing parenthesis: state, then the parent's id.
        const auto stat = entry.getFile().getChildFile("stat").loadFileAsString();
        const auto fields =
            juce::StringArray::fromTokens(stat.fromLastOccurrenceOf(")", false, false).trim(), " ", "");
        if (fields.size() > 1 && fields[1] == self)
            children.add(name + " " + fields[0]);
    }
    return children;
}

// The children that were not there before (the display server of the program may be one).
juce::StringArray newChildren(const juce::StringArray& before)
{
    juce::StringArray added;
    for (const auto& child : childrenOfThisProcess())
    {
        bool known = false;
        for (const auto& old : before)
            known = known || old.upToFirstOccurrenceOf(" ", false, false) ==
                                 child.upToFirstOccurrenceOf(" ", false, false);
        if (!known)
            added.add(child);
    }
    return added;
}

// Programs started through a shell take their time on a busy machine.
bool waitFor(const std::function<bool()>& condition)
{
    return testwait::waitFor(condition, 60000);
}

class ShellLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto bin = scratch.file("bin");
        ASSERT_TRUE(bin.createDirectory().wasOk());
        const auto opener = bin.getChildFile("xdg-open");
        ASSERT_TRUE(opener.replaceWithText(
            "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.getFullPathName() + "'\n", false, false, "\n"));
        ASSERT_TRUE(opener.setExecutePermission(true));
        oldPath = juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin");
        ::setenv("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    void TearDown() override { ::setenv("PATH", oldPath.toRawUTF8(), 1); }

    juce::StringArray opened() const
    {
        return juce::StringArray::fromLines(record.loadFileAsString().trim());
    }

    ScratchFolder scratch{"shell-launcher"};
    juce::File record = scratch.file("opened.txt");
    juce::String oldPath;
};

TEST_F(ShellLauncherTest, OpenersLeaveNoChildBehindAndGetTheirTargetIntact)
{
    const auto before = childrenOfThisProcess();
    const auto folder = scratch.file("Presets of 'mine' \"$HOME\" & more");
    ASSERT_TRUE(folder.createDirectory().wasOk());
    const auto manual = scratch.file("The Manual.pdf");
    ASSERT_TRUE(manual.replaceWithText("%PDF"));

    Zemvia::ShellLauncher launcher;
    constexpr int rounds = 3;
    for (int round = 0; round < rounds; ++round)
    {
        EXPECT_TRUE(launcher.openFile(folder));
        EXPECT_TRUE(launcher.openFile(manual));
        EXPECT_TRUE(launcher.openUrl(juce::URL("https://example.org/a?b=c")));
    }
    EXPECT_FALSE(launcher.openFile(scratch.file("missing.pdf")));

    ASSERT_TRUE(waitFor([&] { return opened().size() == 3 * rounds; })) << opened().joinIntoString("\n");
    // The openers run side by side: what each was given, in any order.
    juce::StringArray expected;
    for (int round = 0; round < rounds; ++round)
        expected.addArray({folder.getFullPathName(), manual.getFullPathName(), "https://example.org/a?b=c"});
    expected.sort(false);
    auto got = opened();
    got.sort(false);
    EXPECT_EQ(got, expected);

    // Every opener has ended; none of them is still a child of ours, finished or not.
    EXPECT_TRUE(waitFor([&] { return newChildren(before).isEmpty(); }))
        << "children left: " << newChildren(before).joinIntoString(", ");
}
} // namespace

namespace
{
// Without any program that opens things (one is there, but may not be run), nothing starts
// and the caller hears of it.
TEST_F(ShellLauncherTest, WithoutAnOpenerTheCallerHearsThatNothingOpened)
{
    const auto bin = scratch.file("no openers");
    ASSERT_TRUE(bin.createDirectory().wasOk());
    const auto notRunnable = bin.getChildFile("xdg-open");
    ASSERT_TRUE(notRunnable.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" +
                                            record.getFullPathName() + "'\n"));
    ASSERT_TRUE(notRunnable.setExecutePermission(false));
    ::setenv("PATH", bin.getFullPathName().toRawUTF8(), 1);

    const auto folder = scratch.file("Presets");
    ASSERT_TRUE(folder.createDirectory().wasOk());
    Zemvia::ShellLauncher launcher;
    EXPECT_FALSE(launcher.openFile(folder));
    EXPECT_FALSE(launcher.openUrl(juce::URL("https://example.org/")));
    EXPECT_FALSE(record.exists());
}
} // namespace
