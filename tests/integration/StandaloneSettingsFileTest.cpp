// The Standalone app started on a settings file that hides deep nesting from a look at its
// surface: it starts and shows its window instead of overflowing its stack, says on stderr which
// file it did not read, keeps that file aside as it was, and the settings it then writes are
// read back on the next start without complaint.
#include "ScratchHome.h"
#include "SpawnedProcess.h"
#include "common/XTools.h"
#include "ui/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{
struct HostileFile
{
    const char* name;
    juce::String text;
};

// Far deeper than the framework's parser can go on a thread's stack.
constexpr int deepLevels = 150000;

const juce::String xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    for (const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
         !condition();)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep(100);
    }
    return true;
}

// Whether the app's main window is listed by the server.
bool windowShown()
{
    return xtools::run({"xwininfo", "-root", "-children"}).contains("\"Fondrel Cavindel\":");
}

class StandaloneSettingsOnScreen : public ::testing::TestWithParam<HostileFile>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
        ASSERT_TRUE(xtools::haveTools({"xwininfo"})) << "X tools are missing: run tools/bootstrap.sh";
        ASSERT_TRUE(home.isReady());
    }

    // Starts the app, waits for its window, then interrupts it as from a terminal: it must end
    // normally. Returns what it printed.
    juce::String startAndQuit()
    {
        SpawnedProcess app;
        EXPECT_TRUE(app.start({CAVINDEL_STANDALONE_BINARY}, {home.environmentEntry()}));
        EXPECT_TRUE(waitFor([&] { return !app.isRunning() || windowShown(); }));
        EXPECT_TRUE(app.isRunning()) << "the app ended (status " << app.exitStatus() << "): " << app.output();
        if (!app.isRunning())
            return app.output();
        EXPECT_EQ(::kill(app.pid(), SIGINT), 0);
        EXPECT_TRUE(app.waitForExit(15000)) << app.output();
        EXPECT_EQ(app.exitStatus(), 0) << app.output();
        return app.output();
    }

    ScratchHome home;
    const juce::File settings = home.folder().getChildFile(".config/Fondrel Cavindel.settings");
    const juce::File aside = settings.getSiblingFile(settings.getFileName() + ".refused");
};

void PrintTo(const HostileFile& file, std::ostream* out)
{
    *out << file.name;
}

std::string fileName(const ::testing::TestParamInfo<HostileFile>& param)
{
    return param.param.name;
}

TEST_P(StandaloneSettingsOnScreen, StartsWithDefaultsAndKeepsTheFileAside)
{
    ASSERT_TRUE(settings.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(settings.replaceWithText(GetParam().text));

    const auto printed = startAndQuit();
    EXPECT_TRUE(printed.contains(settings.getFullPathName() + " not read")) << printed;
    EXPECT_TRUE(printed.contains(aside.getFullPathName())) << printed;
    EXPECT_EQ(aside.loadFileAsString(), GetParam().text) << "the user's file was not kept as it was";

    // The settings the app wrote in its place are read back as they are.
    ASSERT_TRUE(settings.existsAsFile()) << "the app saved no settings";
    EXPECT_TRUE(settings.loadFileAsString().contains("shouldMuteInput"));
    const auto again = startAndQuit();
    EXPECT_FALSE(again.contains(" not read")) << again;
    EXPECT_EQ(settings.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 2);
}

INSTANTIATE_TEST_SUITE_P(
    HostileSettings, StandaloneSettingsOnScreen,
    ::testing::Values(HostileFile{"StrayQuote", xmlHeader + "<PROPERTIES><a\"" +
                                                    juce::String::repeatedString("<b>", deepLevels)},
                      HostileFile{"DeepAudioSetupInsideItsValue",
                                  xmlHeader + "<PROPERTIES><VALUE name=\"audioSetup\" val=\"" +
                                      juce::String::repeatedString("&lt;b&gt;", deepLevels) +
                                      "\"/></PROPERTIES>"}),
    fileName);
} // namespace
