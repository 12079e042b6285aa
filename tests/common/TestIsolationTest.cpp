// Linked into every test program with the folders it checks: whatever suite runs, the user's
// folders are this program's scratch folders, and a test's scratch folder is its alone.
#include "common/ScratchFolder.h"
#include "common/TestHome.h"

#include <gtest/gtest.h>

TEST(TestIsolation, EveryUserFolderIsInsideThisProgramsScratchFolder)
{
    const juce::File::SpecialLocationType locations[] = {
        juce::File::userHomeDirectory, juce::File::userDocumentsDirectory,
        juce::File::userApplicationDataDirectory, juce::File::userDesktopDirectory,
        juce::File::tempDirectory};
    for (const auto location : locations)
    {
        const auto folder = juce::File::getSpecialLocation(location);
        EXPECT_TRUE(TestHome::contains(folder)) << location << ": " << folder.getFullPathName();
    }
    // Unset, the framework would fall back to ":0", any other program's X server.
    EXPECT_TRUE(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty());
}

TEST(TestIsolation, ScratchFoldersAreNeverSharedAndLeaveNothingBehind)
{
    juce::File first, second;
    {
        const ScratchFolder a("same"), b("same");
        first = a.get();
        second = b.get();
        EXPECT_NE(first, second);
        EXPECT_TRUE(first.isDirectory());
        // A folder a test made read-only goes as well.
        const auto locked = a.file("locked");
        ASSERT_TRUE(locked.createDirectory());
        ASSERT_TRUE(locked.getChildFile("file").replaceWithText("x"));
        ASSERT_TRUE(locked.setReadOnly(true));
        EXPECT_EQ(a.fileNames(), juce::StringArray("locked"));
    }
    EXPECT_FALSE(first.exists());
    EXPECT_FALSE(second.exists());
    EXPECT_THROW(ScratchFolder("x", juce::File("/proc/no/such/folder")), std::runtime_error);
}
