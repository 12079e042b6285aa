// The Standalone app on a private X server: it starts, shows the editor in its window, and
// quits cleanly when asked to. A screenshot of its window is taken with the X tools (xwd, and
// netpbm to make a PNG of it) in the test's own folder, checked for the artwork, and kept in the
// build folder.
#include "ScratchHome.h"
#include "SpawnedProcess.h"
#include "ui/XvfbDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <csignal>
#include <set>

namespace
{
constexpr const char* windowTitle = "Fondrel Cavindel";

// Runs a command to its end; its standard output, or nothing when it failed.
juce::String run(const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (!process.start(command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    return process.waitForProcessToFinish(10000) && process.getExitCode() == 0 ? output : juce::String();
}

// The id of the app's top-level window, once it exists. The framework names its windows in
// UTF-8, which the tools' own search by name does not read: the tree lists them readably.
juce::String findWindow()
{
    const auto title = "\"" + juce::String(windowTitle) + "\":";
    for (const auto& line : juce::StringArray::fromLines(run({"xwininfo", "-root", "-children"})))
        if (line.contains(title))
            return line.trim().upToFirstOccurrenceOf(" ", false, false);
    return {};
}

juce::Image screenshot(const juce::String& windowId, const juce::File& png)
{
    const auto xwd = png.withFileExtension("xwd");
    if (run({"xwd", "-silent", "-id", windowId, "-out", xwd.getFullPathName()}).isEmpty() &&
        !xwd.existsAsFile())
        return {};
    const auto convert =
        "xwdtopnm '" + xwd.getFullPathName() + "' 2>/dev/null | pnmtopng > '" + png.getFullPathName() + "'";
    run({"/bin/sh", "-c", convert});
    xwd.deleteFile();
    return juce::ImageFileFormat::loadFrom(png);
}

// A copy of the screenshot in the build folder, replaced in one step (a temporary file renamed
// over it), so copies of the test running at once never leave a half-written picture there.
juce::File keepInBuildFolder(const juce::File& png)
{
    const auto kept = juce::File(CAVINDEL_SCREENSHOT_DIR).getChildFile(png.getFileName());
    if (!kept.getParentDirectory().createDirectory().wasOk())
        return png;
    juce::TemporaryFile temporary(kept);
    return png.copyFileTo(temporary.getFile()) && temporary.overwriteTargetFileWithTemporary() ? kept : png;
}

int distinctColours(const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return static_cast<int>(colours.size());
}

// Pixels of the artwork's orange accent (the lamp, the rule under the name, the maker's name).
int orangePixels(const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            n += c.getRed() > 180 && c.getGreen() > 50 && c.getGreen() < 130 && c.getBlue() < 90 ? 1 : 0;
        }
    return n;
}
} // namespace

TEST(StandaloneOnScreen, ShowsTheEditorInItsWindowAndQuitsCleanly)
{
    ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
    for (const char* tool : {"xwininfo", "xwd", "xwdtopnm", "pnmtopng"})
        ASSERT_FALSE(run({"/bin/sh", "-c", juce::String("command -v ") + tool}).isEmpty())
            << tool << " is missing: run tools/bootstrap.sh";

    ScratchHome home;
    ASSERT_TRUE(home.isReady());
    SpawnedProcess app;
    ASSERT_TRUE(app.start({CAVINDEL_STANDALONE_BINARY}, {home.environmentEntry()}));

    // The window appears, and once painted it shows the artwork: many colours, the accent. The
    // screenshot is taken in the test's own folder (other copies of this test take theirs at the
    // same time) and kept in the build folder afterwards.
    const auto png = home.folder().getChildFile("standalone-window.png");
    juce::Image image;
    for (int attempt = 0; attempt < 100 && app.isRunning(); ++attempt)
    {
        juce::Thread::sleep(200);
        if (const auto id = findWindow(); id.isNotEmpty())
            if (image = screenshot(id, png); image.isValid() && distinctColours(image) > 200)
                break;
    }
    ASSERT_TRUE(app.isRunning()) << app.output();
    ASSERT_TRUE(image.isValid()) << "no screenshot of the window";
    EXPECT_GE(image.getWidth(), 530);
    EXPECT_GE(image.getHeight(), 650);
    const auto kept = keepInBuildFolder(png);
    EXPECT_GT(distinctColours(image), 200) << kept.getFullPathName();
    EXPECT_GT(orangePixels(image), 100) << kept.getFullPathName();

    // Interrupted as from a terminal: the app closes its window and ends normally.
    ASSERT_EQ(::kill(app.pid(), SIGINT), 0);
    ASSERT_TRUE(app.waitForExit(15000)) << app.output();
    EXPECT_EQ(app.exitStatus(), 0) << app.output();
}
