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
#include <string>

#include <sys/stat.h>

namespace
{
struct HostileFile
{
    const char* name;
    std::string bytes;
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

// Whether the app's main window is on the screen (not only made, which the framework may do
// twice in a row, dropping the first unshown).
bool windowShown()
{
    return xtools::findShownWindow("Fondrel Cavindel").isNotEmpty();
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
    const auto& bytes = GetParam().bytes;
    ASSERT_TRUE(settings.replaceWithData(bytes.data(), bytes.size()));

    const auto printed = startAndQuit();
    EXPECT_TRUE(printed.contains(settings.getFullPathName() + " not read")) << printed;
    EXPECT_TRUE(printed.contains(aside.getFullPathName())) << printed;
    juce::MemoryBlock kept;
    EXPECT_TRUE(aside.loadFileAsData(kept));
    EXPECT_EQ(kept, juce::MemoryBlock(bytes.data(), bytes.size()))
        << "the user's file was not kept as it was";

    // The settings the app wrote in its place are read back as they are.
    ASSERT_TRUE(settings.existsAsFile()) << "the app saved no settings";
    EXPECT_TRUE(settings.loadFileAsString().contains("shouldMuteInput"));
    const auto again = startAndQuit();
    EXPECT_FALSE(again.contains(" not read")) << again;
    EXPECT_EQ(settings.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 2);
}

std::string bytesOf(const juce::String& text)
{
    return {text.toRawUTF8(), text.getNumBytesAsUTF8()};
}

std::string repeated(const std::string& unit, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

// '<' as the overlong pair C0 BC, which a lax decoder reads as '<' and a check of the bytes as
// text; the spaces pad the file, and the audio setup inside its value, to the length such a
// decoder counts.
const std::string overlongOpen = "\xc0\xbc"
                                 "b>";
constexpr int overlongLevels = 40000;

INSTANTIATE_TEST_SUITE_P(
    HostileSettings, StandaloneSettingsOnScreen,
    ::testing::Values(
        HostileFile{"StrayQuote", bytesOf(xmlHeader + "<PROPERTIES><a\"" +
                                          juce::String::repeatedString("<b>", deepLevels))},
        HostileFile{"DeepAudioSetupInsideItsValue",
                    bytesOf(xmlHeader + "<PROPERTIES><VALUE name=\"audioSetup\" val=\"" +
                            juce::String::repeatedString("&lt;b&gt;", deepLevels) + "\"/></PROPERTIES>")},
        HostileFile{"OverlongNesting", bytesOf(xmlHeader) + "<PROPERTIES>" +
                                           repeated(overlongOpen, overlongLevels) + "</PROPERTIES>" +
                                           std::string(overlongLevels, ' ')},
        HostileFile{"OverlongNestingInTheAudioSetup",
                    bytesOf(xmlHeader) + "<PROPERTIES><VALUE name=\"audioSetup\" val=\"&lt;a&gt;" +
                        repeated(overlongOpen, overlongLevels) + "&lt;/a&gt;" +
                        std::string(overlongLevels, ' ') + "\"/></PROPERTIES>" +
                        std::string(overlongLevels, ' ')}),
    fileName);

// Named pipes where the app and its editor keep their settings: the app shows its window
// instead of waiting for a writer; it keeps its own pipe aside, as any file it does not read.
TEST(StandaloneSettingsPipe, TheAppStartsAndKeepsItsPipeAside)
{
    ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
    ASSERT_TRUE(xtools::haveTools({"xwininfo"})) << "X tools are missing: run tools/bootstrap.sh";
    ScratchHome home;
    ASSERT_TRUE(home.isReady());
    const auto settings = home.folder().getChildFile(".config/Fondrel Cavindel.settings");
    const auto editorSettings =
        home.folder().getChildFile("Documents/Zemvia/Settings/FondrelCavindel.setting");
    ASSERT_TRUE(settings.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(editorSettings.deleteFile());
    for (const auto& pipe : {settings, editorSettings})
        ASSERT_EQ(::mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);

    SpawnedProcess app;
    ASSERT_TRUE(app.start({CAVINDEL_STANDALONE_BINARY}, {home.environmentEntry()}));
    EXPECT_TRUE(waitFor([&] { return !app.isRunning() || windowShown(); })) << "no window";
    ASSERT_TRUE(app.isRunning()) << "the app ended (status " << app.exitStatus() << "): " << app.output();
    EXPECT_EQ(::kill(app.pid(), SIGINT), 0);
    EXPECT_TRUE(app.waitForExit(15000)) << app.output();
    EXPECT_EQ(app.exitStatus(), 0) << app.output();

    const auto aside = settings.getSiblingFile(settings.getFileName() + ".refused");
    EXPECT_TRUE(app.output().contains(settings.getFullPathName() + " not read (it is not a regular file)"))
        << app.output();
    struct stat info;
    ASSERT_EQ(::stat(aside.getFullPathName().toRawUTF8(), &info), 0) << "the pipe was not kept aside";
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}
} // namespace
