// The Standalone app started over a preset folder as an unlucky disk may hold it: a pipe named
// like a preset and a link to a tree of folders far larger than any preset collection. The app
// shows its window at once and quits when asked, as over an ordinary folder.
#include "ScratchHome.h"
#include "SpawnedProcess.h"
#include "common/WaitFor.h"
#include "common/XTools.h"
#include "ui/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// As long as the other Standalone tests wait for the window.
constexpr int windowWaitMs = 20000;

bool link(const juce::File& target, const juce::File& name)
{
    return ::symlink(target.getFullPathName().toRawUTF8(), name.getFullPathName().toRawUTF8()) == 0;
}

// Nine folders, each linking to the next six times: a few files on disk, but 6^8 ways down, far
// more than a scan may read.
bool makeLinkedTree(const juce::File& tree)
{
    constexpr int levels = 9;
    for (int level = 0; level < levels; ++level)
    {
        const auto here = tree.getChildFile("L" + juce::String(level));
        if (!here.createDirectory().wasOk() || !here.getChildFile("Deep.zcvdp").replaceWithText("<x/>"))
            return false;
        for (int way = 1; way <= 6 && level + 1 < levels; ++way)
            if (!link(tree.getChildFile("L" + juce::String(level + 1)),
                      here.getChildFile("x" + juce::String(way))))
                return false;
    }
    return true;
}

TEST(StandalonePresetFolder, APipeAndALinkToAHugeTreeDoNotHoldUpTheWindow)
{
    ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
    ASSERT_TRUE(xtools::haveTools({"xwininfo"})) << "X tools are missing: run tools/bootstrap.sh";
    ScratchHome home;
    ASSERT_TRUE(home.isReady());
    const auto presets = home.folder().getChildFile("Documents/Zemvia/Presets/FondrelCavindel");
    ASSERT_TRUE(presets.createDirectory().wasOk());
    ASSERT_EQ(::mkfifo(presets.getChildFile("C0.zcvdp").getFullPathName().toRawUTF8(), 0600), 0);
    const auto tree = home.folder().getChildFile("Sample Library");
    ASSERT_TRUE(makeLinkedTree(tree));
    ASSERT_TRUE(link(tree.getChildFile("L0"), presets.getChildFile("Library")));

    SpawnedProcess app;
    ASSERT_TRUE(app.start({CAVINDEL_STANDALONE_BINARY}, {home.environmentEntry()}));
    const auto windowShown = [] { return xtools::findShownWindow("Fondrel Cavindel").isNotEmpty(); };
    EXPECT_TRUE(testwait::waitFor([&] { return !app.isRunning() || windowShown(); }, windowWaitMs));
    ASSERT_TRUE(app.isRunning()) << "the app ended (status " << app.exitStatus() << "): " << app.output();
    EXPECT_EQ(::kill(app.pid(), SIGINT), 0);
    EXPECT_TRUE(app.waitForExit(15000)) << app.output();
    EXPECT_EQ(app.exitStatus(), 0) << app.output();
}
} // namespace
