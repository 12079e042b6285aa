// The Standalone app started on a settings file that hides deep nesting from a look at its
// surface: it starts and shows its window instead of overflowing its stack, says on stderr which
// file it did not read, keeps that file aside as it was, and the settings it then writes are
// read back on the next start without complaint. Files a user may make by hand (names the
// framework's parser cannot read, a hundred thousand values, a folder that cannot be written,
// the editor's own settings file damaged or replaced) are read, or kept aside with a notice in
// the window, and never written over unseen.
#include "ScratchHome.h"
#include "SpawnedProcess.h"
#include "common/XInput.h"
#include "common/XTools.h"
#include "ui/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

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

// The app as a user starts it, on a settings file of the test's: its window, what it shows and
// how it ends.
class StandaloneSettingsApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
        ASSERT_TRUE(xtools::haveTools({"xwininfo", "xwd", "xwdtopnm", "pnmtopng"}))
            << "X tools are missing: run tools/bootstrap.sh";
        ASSERT_TRUE(home.isReady());
        ASSERT_TRUE(settings.getParentDirectory().createDirectory().wasOk());
    }

    void TearDown() override
    {
        if (app.isRunning())
            app.stop();
        ::chmod(settings.getParentDirectory().getFullPathName().toRawUTF8(), 0755);
    }

    void writeSettings(const juce::String& text)
    {
        ASSERT_TRUE(settings.replaceWithData(text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    // Starts the app and waits for its window, painted, within limitMs. Folder permissions do
    // not stop the superuser: the app is then started without the power to pass them by.
    void start(int limitMs = 20000)
    {
        juce::StringArray command;
        if (::geteuid() == 0)
            command.addArray({"setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"});
        command.add(CAVINDEL_STANDALONE_BINARY);
        ASSERT_TRUE(app.start(command, {home.environmentEntry()}));
        const auto started = juce::Time::getMillisecondCounter();
        EXPECT_TRUE(waitFor(
            [&]
            {
                if (!app.isRunning())
                    return true;
                window = xtools::findShownWindow(windowTitle);
                return window.isNotEmpty() && (picture = xtools::screenshot(window, png)).isValid() &&
                       colours(picture) > 200;
            },
            limitMs))
            << "no painted window after " << limitMs << " ms";
        ASSERT_TRUE(app.isRunning()) << app.output();
        startedInMs = static_cast<int>(juce::Time::getMillisecondCounter() - started);
    }

    // Interrupted as from a terminal: the app ends normally within limitMs.
    void quit(int limitMs = 15000)
    {
        ASSERT_EQ(::kill(app.pid(), SIGINT), 0);
        ASSERT_TRUE(app.waitForExit(limitMs))
            << "still running " << limitMs << " ms after being asked to quit";
        EXPECT_EQ(app.exitStatus(), 0) << app.output();
    }

    static int colours(const juce::Image& image)
    {
        std::set<juce::uint32> seen;
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                seen.insert(image.getPixelAt(x, y).getARGB());
        return static_cast<int>(seen.size());
    }

    // The rows of the window's picture painted in the settings notice's yellow across most of
    // the width: the strip above the editor.
    static juce::Range<int> noticeRows(const juce::Image& image)
    {
        const juce::Colour yellow{0xfffed402};
        juce::Range<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            int n = 0;
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt(x, y).getARGB() == yellow.getARGB() ? 1 : 0;
            if (n > image.getWidth() / 2)
                rows = rows.isEmpty() ? juce::Range<int>(y, y + 1) : rows.getUnionWith(y);
        }
        return rows;
    }

    juce::MemoryBlock bytesOf(const juce::File& file) const
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        return bytes;
    }

    static constexpr const char* windowTitle = "Fondrel Cavindel";

    ScratchHome home;
    SpawnedProcess app;
    const juce::File settings = home.folder().getChildFile(".config/Fondrel Cavindel.settings");
    const juce::File aside = settings.getSiblingFile(settings.getFileName() + ".refused");
    const juce::File png = home.folder().getChildFile("settings-window.png");
    juce::String window;
    juce::Image picture;
    int startedInMs = 0;
};

// A window place and an audio setup, as the app keeps them; extra goes inside the root.
juce::String userSettings(const juce::String& rootAttributes = {}, const juce::String& extra = {})
{
    return xmlHeader + "\n<PROPERTIES" + rootAttributes + ">\n" + extra +
           "  <VALUE name=\"windowX\" val=\"211\"/>\n  <VALUE name=\"windowY\" val=\"97\"/>\n"
           "  <VALUE name=\"audioSetup\">\n    <DEVICESETUP deviceType=\"ALSA\" "
           "audioOutputDeviceName=\"Studio Out\" audioInputDeviceName=\"Studio In\" "
           "audioDeviceRate=\"48000.0\" audioDeviceBufSize=\"512\"/>\n  </VALUE>\n</PROPERTIES>\n";
}

struct ForeignName
{
    const char* name;
    juce::String settings;
};

void PrintTo(const ForeignName& file, std::ostream* out)
{
    *out << file.name;
}

class StandaloneForeignNames : public StandaloneSettingsApp, public ::testing::WithParamInterface<ForeignName>
{
};

// Names expat reads and the framework's parser does not. The file is kept aside as it was, the
// window says so until the user dismisses the notice, and the defaults written at the end go
// to the file's name alone.
TEST_P(StandaloneForeignNames, TheFileIsKeptAsideAndTheWindowSaysSo)
{
    const auto& text = GetParam().settings;
    ASSERT_NO_FATAL_FAILURE(writeSettings(text));
    const auto written = bytesOf(settings);
    ASSERT_NO_FATAL_FAILURE(start());

    EXPECT_EQ(bytesOf(aside), written) << "the file was not kept aside as it was";
    XInput input;
    ASSERT_TRUE(input.isReady()) << "no XTEST on the test's X server";
    juce::Range<int> rows;
    ASSERT_TRUE(waitFor([&] { return !(rows = noticeRows(xtools::screenshot(window, png))).isEmpty(); }))
        << "no notice in the window";
    EXPECT_GE(rows.getLength(), 30);

    // Its button, at the strip's right end, dismisses it.
    const auto at = xtools::geometryOf(window);
    input.clickAt(at.getRight() - 45, at.getY() + rows.getStart() + rows.getLength() / 2);
    EXPECT_TRUE(input.waitForNudging([&] { return noticeRows(xtools::screenshot(window, png)).isEmpty(); }))
        << "the notice stayed after its button was pressed";

    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(bytesOf(aside), written);
    EXPECT_EQ(settings.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 2);
}

INSTANTIATE_TEST_SUITE_P(
    ByHand, StandaloneForeignNames,
    ::testing::Values(
        ForeignName{"AccentedElement", userSettings({}, juce::CharPointer_UTF8("  <\xc3\xa9/>\n"))},
        ForeignName{"MiddleDot", userSettings({}, juce::CharPointer_UTF8("  <a\xc2\xb7"
                                                                         "b/>\n"))},
        ForeignName{"CombiningAccent", userSettings({}, juce::CharPointer_UTF8("  <a\xcc\x80/>\n"))},
        ForeignName{"AccentedAttribute", userSettings(juce::CharPointer_UTF8(" \xc3\xa9=\"1\""))}),
    [](const ::testing::TestParamInfo<ForeignName>& param) { return std::string(param.param.name); });

// A hundred thousand values, two megabytes: the window paints at once and the app quits at once.
TEST_F(StandaloneSettingsApp, AHundredThousandValuesNeitherHoldTheWindowNorTheQuit)
{
    juce::MemoryOutputStream text;
    text << xmlHeader << "\n<PROPERTIES>\n";
    for (int i = 0; i < 100000; ++i)
        text << "<VALUE name=\"" << juce::String::toHexString(i) << "\"/>";
    text << "</PROPERTIES>\n";
    ASSERT_TRUE(settings.replaceWithData(text.getData(), text.getDataSize()));
    ASSERT_LT(settings.getSize(), 2 * 1024 * 1024);

    ASSERT_NO_FATAL_FAILURE(start(10000));
    ASSERT_NO_FATAL_FAILURE(quit(5000));
    EXPECT_LT(settings.getSize(), 64 * 1024) << "not the app's own few values";
}

// ~/.config cannot be written: the file is still read (the window goes where it was), the box
// the editor shows for settings it cannot save says so, and the file stays as it was.
TEST_F(StandaloneSettingsApp, AFolderThatCannotBeWrittenStillLetsTheFileBeRead)
{
    ASSERT_NO_FATAL_FAILURE(writeSettings(userSettings()));
    const auto written = bytesOf(settings);
    ASSERT_EQ(::chmod(settings.getParentDirectory().getFullPathName().toRawUTF8(), 0555), 0);

    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(xtools::geometryOf(window).getPosition(), juce::Point<int>(211, 97));
    EXPECT_TRUE(waitFor([] { return xtools::findShownWindow("Settings not saved").isNotEmpty(); }))
        << "no word of the settings that cannot be saved";
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(bytesOf(settings), written);
    EXPECT_FALSE(aside.exists());
}

struct EditorSettingsCase
{
    const char* name;
    std::function<bool(const juce::File&)> make;
    std::function<bool(const juce::File&)> isKept;
};

void PrintTo(const EditorSettingsCase& c, std::ostream* out)
{
    *out << c.name;
}

class StandaloneEditorSettings : public StandaloneSettingsApp,
                                 public ::testing::WithParamInterface<EditorSettingsCase>
{
};

// The editor's own settings file, refused: kept aside as it was, not written over with the
// editor's defaults; those go to its name alone.
TEST_P(StandaloneEditorSettings, ARefusedFileIsKeptAside)
{
    const auto file = home.folder().getChildFile("Documents/Zemvia/Settings/FondrelCavindel.setting");
    const auto kept = file.getSiblingFile(file.getFileName() + ".refused");
    ASSERT_TRUE(file.deleteFile());
    ASSERT_TRUE(GetParam().make(file));

    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(waitFor([] { return xtools::findShownWindow("Settings not read").isNotEmpty(); }))
        << "no word of the file kept aside";
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_TRUE(GetParam().isKept(kept)) << "the refused file was not kept aside as it was";
    EXPECT_TRUE(file.loadFileAsString().contains("defaultWidth"));
}

const juce::String deepEditorSettings = "<zemviaPluginProperty>" + juce::String::repeatedString("<b>", 5000);

INSTANTIATE_TEST_SUITE_P(
    Refused, StandaloneEditorSettings,
    ::testing::Values(
        EditorSettingsCase{"DeepNesting",
                           [](const juce::File& f) { return f.replaceWithText(deepEditorSettings); },
                           [](const juce::File& f) { return f.loadFileAsString() == deepEditorSettings; }},
        EditorSettingsCase{
            "Pipe", [](const juce::File& f) { return ::mkfifo(f.getFullPathName().toRawUTF8(), 0600) == 0; },
            [](const juce::File& f)
            {
                struct stat status;
                return ::lstat(f.getFullPathName().toRawUTF8(), &status) == 0 && S_ISFIFO(status.st_mode);
            }},
        EditorSettingsCase{"LinkToADevice",
                           [](const juce::File& f)
                           { return juce::File("/dev/zero").createSymbolicLink(f, false); },
                           [](const juce::File& f)
                           { return f.isSymbolicLink() && f.getLinkedTarget() == juce::File("/dev/zero"); }}),
    [](const ::testing::TestParamInfo<EditorSettingsCase>& param) { return std::string(param.param.name); });
} // namespace
