// The Standalone app's plug-in state as a user meets it: a file picked by mistake in Options,
// "Load a Plug-in State...", and a desktop or terminal asking the app to quit.
#include "StandaloneOnScreen.h"
#include "processor/FondrelCavindelAudioProcessor.h"

#include <csignal>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace standalone_screen;

constexpr const char* notLoadedTitle = "Plug-in state not loaded";

// A state of the plug-in at an editor width of width, written to file.
bool writeState(const juce::File& file, int width)
{
    FondrelCavindelAudioProcessor saved;
    saved.guiScale_ = static_cast<float>(width) / 530.0f;
    juce::MemoryBlock state;
    saved.getStateInformation(state);
    return file.replaceWithData(state.getData(), state.getSize());
}

// Files that are no state of the plug-in, picked one after the other in the same window: each is
// refused with its reason in an alert (and on the app's standard error), and the window goes on
// answering. A pipe would hold the window until something wrote to it; a file far larger than
// any state would be read whole.
TEST_F(StandaloneOnScreen, AFileThatIsNoStateIsRefusedWithItsReason)
{
    struct Case
    {
        const char* name;
        std::function<bool(const juce::File&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe.state",
         [](const juce::File& f) { return ::mkfifo(f.getFullPathName().toRawUTF8(), 0600) == 0; },
         "it is not a regular file"},
        // Sparse: 64 MB that take no room on the disk.
        {"huge.state",
         [](const juce::File& f)
         { return f.create().wasOk() && ::truncate(f.getFullPathName().toRawUTF8(), 64 << 20) == 0; },
         "it is larger than 8 MB, more than a state of this plug-in can be"},
        {"words.state", [](const juce::File& f) { return f.replaceWithText("a letter, not a state"); },
         "it is not a state of this plug-in"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = home.folder().getChildFile(c.name);
        ASSERT_TRUE(c.make(file));
        ASSERT_NO_FATAL_FAILURE(loadStateFile(file));

        juce::String alert;
        EXPECT_TRUE(
            input.waitForNudging([&] { return (alert = findShownWindow(notLoadedTitle)).isNotEmpty(); }))
            << "no alert; the app " << (app.isRunning() ? "runs" : "ended") << ": " << app.output();
        EXPECT_TRUE(app.output().contains("cannot load " + file.getFullPathName() + ": " + c.reason))
            << app.output();
        ASSERT_TRUE(alert.isNotEmpty());
        ASSERT_TRUE(input.pressKey("Return"));
        ASSERT_TRUE(input.waitForNudging([&] { return findShownWindow(notLoadedTitle).isEmpty(); }))
            << "the alert stayed open";
    }
    // Refused files change nothing: the editor is as it opened.
    EXPECT_EQ(geometryOf(window).getWidth(), picture.getWidth());
}

// Each signal a desktop or a terminal sends to end a program, after the state changed: the app
// ends normally, and the next start shows the changed state.
TEST_F(StandaloneOnScreen, AQuitSignalKeepsTheChangesForTheNextStart)
{
    const auto frameWidth = geometryOf(window).getWidth() - 530;
    struct Case
    {
        int signal;
        const char* name;
        int editorWidth;
    };
    // A terminal's Ctrl+C (SIGINT) goes the same way; the window test ends the app with it.
    const Case cases[] = {{SIGTERM, "SIGTERM", 750}, {SIGHUP, "SIGHUP", 530}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto stateFile = home.folder().getChildFile(juce::String(c.name) + ".state");
        ASSERT_TRUE(writeState(stateFile, c.editorWidth));
        ASSERT_NO_FATAL_FAILURE(loadStateFile(stateFile));
        ASSERT_TRUE(
            input.waitForNudging([&] { return geometryOf(window).getWidth() - frameWidth == c.editorWidth; }))
            << "the state was not loaded";

        ASSERT_EQ(::kill(app.pid(), c.signal), 0);
        ASSERT_TRUE(app.waitForExit(15000)) << app.output();
        EXPECT_EQ(app.exitStatus(), 0) << app.output();

        ASSERT_NO_FATAL_FAILURE(startApp());
        EXPECT_EQ(geometryOf(window).getWidth() - frameWidth, c.editorWidth);
    }
}
} // namespace
