// The Standalone app on a private X server: it starts, shows the editor in its window, resizes
// and closes its menus as a user meets them, and quits cleanly when asked to. Input comes
// through the server (XInput); screenshots of its window are taken with the X tools (xwd, and
// netpbm to make a PNG of it) in the test's own folder, checked, and the first one kept in the
// build folder.
#include "ScratchHome.h"
#include "SpawnedProcess.h"
#include "common/WaitFor.h"
#include "common/XInput.h"
#include "common/XTools.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "ui/XvfbDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <csignal>
#include <set>

namespace
{
constexpr const char* windowTitle = "Fondrel Cavindel";

using xtools::findShownWindow;
using xtools::isViewable;
using xtools::run;

// The id of a top-level window of the app named name, once it exists.
juce::String findWindow(const juce::String& name = windowTitle)
{
    return xtools::windowsNamed(name)[0];
}

// Where a window is on the screen, as the server says; empty when it is gone. The root window
// is the screen.
juce::Rectangle<int> geometryOf(const juce::String& windowId)
{
    juce::Rectangle<int> r;
    juce::StringArray command{"xwininfo"};
    command.addArray(windowId == "root" ? juce::StringArray{"-root"} : juce::StringArray{"-id", windowId});
    for (const auto& line : juce::StringArray::fromLines(run(command)))
    {
        const auto value = line.fromLastOccurrenceOf(":", false, false).trim().getIntValue();
        if (line.contains("Absolute upper-left X"))
            r.setX(value);
        else if (line.contains("Absolute upper-left Y"))
            r.setY(value);
        else if (line.trim().startsWith("Width:"))
            r.setWidth(value);
        else if (line.trim().startsWith("Height:"))
            r.setHeight(value);
    }
    return r;
}

using xtools::screenshot;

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

// Pixels of area (in both images' coordinates) that differ between the two pictures.
int differingPixels(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    area = area.getIntersection(a.getBounds()).getIntersection(b.getBounds());
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    return n;
}

// The rows of a menu's picture that changed from before to after: the item that lit up.
juce::Range<int> litRows(const juce::Image& before, const juce::Image& after)
{
    juce::Range<int> rows;
    if (!before.isValid() || !after.isValid() || before.getBounds() != after.getBounds())
        return rows;
    for (int y = 0; y < before.getHeight(); ++y)
        if (differingPixels(before, after, {0, y, before.getWidth(), 1}) > before.getWidth() / 2)
            rows = rows.isEmpty() ? juce::Range<int>(y, y + 1) : rows.getUnionWith(y);
    return rows;
}

using testwait::waitFor;

// The app started in a home of its own, with its window painted: id and picture of the window.
class StandaloneOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
        ASSERT_TRUE(xtools::haveTools({"xwininfo", "xwd", "xwdtopnm", "pnmtopng"}))
            << "X tools are missing: run tools/bootstrap.sh";
        ASSERT_TRUE(input.isReady()) << "no XTEST on the test's X server";
        ASSERT_TRUE(home.isReady());
        ASSERT_TRUE(app.start({CAVINDEL_STANDALONE_BINARY}, {home.environmentEntry()}));

        // The window appears, and once painted it shows the artwork: many colours. The picture
        // is taken in the test's own folder: other copies of the test take theirs meanwhile.
        // Starting takes its time on a busy machine.
        waitFor(
            [&]
            {
                if (!app.isRunning())
                    return true;
                // Looked up each time: the framework may replace the window while it starts.
                window = findWindow();
                return window.isNotEmpty() && (picture = screenshot(window, png)).isValid() &&
                       distinctColours(picture) > 200;
            },
            startLimitMs);
        ASSERT_TRUE(app.isRunning()) << app.output();
        ASSERT_TRUE(picture.isValid()) << "no screenshot of the window";
        // Everything the app lays out and paints as it starts is on the screen: the picture holds
        // still. Later pictures are compared with this one.
        ASSERT_TRUE(waitFor(
            [&]
            {
                const auto previous = picture;
                picture = screenshot(window, png);
                return picture.isValid() && previous.isValid() &&
                       differingPixels(previous, picture, picture.getBounds()) == 0;
            }))
            << "the window never settled";
    }

    static constexpr int startLimitMs = 3 * testwait::limitMs;

    // Waits for the popup menu a click has opened to be on the screen and painted: its window is
    // shown, and the place where it lies differs from the window's picture before and shows its
    // items. A window that is mapped but not painted yet shows what lay below it (on a server
    // without a compositor), here the editor's many colours: only the difference tells that the
    // menu has been painted. The menu's window, and its area in the window's picture.
    void waitForPaintedMenu(juce::String& menu, juce::Rectangle<int>& area)
    {
        ASSERT_TRUE(input.waitForNudging([&] { return (menu = findShownWindow("menu")).isNotEmpty(); }));
        area = geometryOf(menu) - geometryOf(window).getPosition();
        ASSERT_TRUE(input.waitForNudging(
            [&]
            {
                const auto shown = screenshot(window, png);
                return differingPixels(picture, shown, area) > 1000 &&
                       distinctColours(shown.getClippedImage(area)) > 2;
            }))
            << "the menu never showed";
    }

    // Presses keys in an open menu, one at a time, each once the menu has shown the last one:
    // the lit row moves down with every Down.
    void stepDownInMenu(const juce::String& menu, int steps)
    {
        const auto unlit = screenshot(menu, png);
        juce::Range<int> row;
        for (int step = 1; step <= steps; ++step)
        {
            ASSERT_TRUE(input.pressKey("Down"));
            const auto previous = row;
            ASSERT_TRUE(input.waitForNudging(
                [&]
                {
                    row = litRows(unlit, screenshot(menu, png));
                    return !row.isEmpty() && (step == 1 || row.getStart() > previous.getStart());
                }))
                << "step " << step << " never lit its row";
        }
        litRow = row;
    }

    void clickAt(juce::Point<int> p) { input.clickAt(p.x, p.y); }

    XInput input;
    ScratchHome home;
    SpawnedProcess app;
    const juce::File png = home.folder().getChildFile("standalone-window.png");
    juce::String window;
    juce::Image picture;
    juce::Range<int> litRow; // in the menu's picture, after stepDownInMenu
};

// The editor's corner grip, dragged far past the screen's bottom right corner: the editor grows
// only as far as the window stays on the screen, and the window keeps the editor's size.
TEST_F(StandaloneOnScreen, TheCornerGripStopsWhereTheWindowMeetsTheScreensEdge)
{
    const auto opened = geometryOf(window);
    ASSERT_EQ(picture.getWidth(), opened.getWidth());
    // Opened at scale 1: what is beyond 530 x 650 is the frame (and the strip above the editor).
    const juce::Point<int> frame(opened.getWidth() - 530, opened.getHeight() - 650);
    const auto border = frame.x / 2;
    const auto grip = opened.getBottomRight() - juce::Point<int>(border + 5, border + 5);
    const auto screen = geometryOf("root");

    input.moveTo(grip.x, grip.y);
    input.press();
    for (int step = 1; step <= 10; ++step)
        input.moveTo(grip.x + step * 100, grip.y + step * 100);
    input.release();

    // The drag has been worked through once the window reaches the screen's bottom edge.
    juce::Rectangle<int> now;
    EXPECT_TRUE(input.waitForNudging(
        [&]
        {
            now = geometryOf(window);
            return now.getBottom() >= screen.getBottom() - 2;
        }))
        << "the editor stopped short of the edge at " << now.toString();
    EXPECT_TRUE(screen.contains(now)) << now.toString() << " on a screen of " << screen.toString();
    const auto editorWidth = now.getWidth() - frame.x, editorHeight = now.getHeight() - frame.y;
    EXPECT_NEAR(static_cast<double>(editorWidth) / editorHeight, 530.0 / 650.0, 0.005)
        << "window " << now.toString() << " and editor disagree";

    // What the window shows is the editor, to its bottom right corner: no empty strip beside it,
    // once the grown window is painted.
    const auto editorCorner =
        juce::Rectangle<int>(now.getWidth() - border - 40, now.getHeight() - border - 40, 40, 40);
    juce::Image shown;
    EXPECT_TRUE(input.waitForNudging(
        [&]
        {
            shown = screenshot(window, png);
            return shown.getBounds() == now.withZeroOrigin() &&
                   distinctColours(shown.getClippedImage(editorCorner)) > 20;
        }))
        << "no artwork in the bottom right corner of " << shown.getBounds().toString() << " shown of "
        << now.toString();
}

// A menu item that changes nothing on the screen ("Go to Preset Folder..." without a preset
// folder) is chosen, with no compositor: the place where the menu lay shows the editor again
// without the pointer moving.
TEST_F(StandaloneOnScreen, AChosenMenuItemLeavesNoPictureOfTheMenu)
{
    const auto at = geometryOf(window);
    // The preset menu's button in the top bar, at scale 1 from the editor's top left corner.
    const auto editorTopLeft =
        at.getBottomLeft() + juce::Point<int>((at.getWidth() - 530) / 2, -650 - (at.getWidth() - 530) / 2);
    clickAt(editorTopLeft + juce::Point<int>(115, 15));
    juce::String menu;
    juce::Rectangle<int> area;
    ASSERT_NO_FATAL_FAILURE(waitForPaintedMenu(menu, area));

    // "Go to Preset Folder...", three rows down: the keys light it up, which shows where it is,
    // and the mouse chooses it there.
    ASSERT_NO_FATAL_FAILURE(stepDownInMenu(menu, 3));
    const auto item = area.getPosition() + at.getPosition() +
                      juce::Point<int>(area.getWidth() / 2, litRow.getStart() + litRow.getLength() / 2);
    clickAt(item);
    ASSERT_TRUE(input.waitForNudging([&] { return findWindow("menu").isEmpty(); })) << "the menu stayed open";
    // The place where the menu lay shows the editor again by itself: no input, nothing but the
    // app's own repaint brings it back.
    juce::Image shown;
    EXPECT_TRUE(waitFor(
        [&]
        {
            shown = screenshot(window, png);
            return shown.isValid() && differingPixels(picture, shown, area) < area.getWidth();
        }))
        << differingPixels(picture, shown, area) << " pixels where the menu was still differ";
}

// Bright pixels (the settings panel's labels) in a strip of a picture.
int brightPixels(const juce::Image& image, juce::Rectangle<int> strip)
{
    int n = 0;
    strip = strip.getIntersection(image.getBounds());
    for (int y = strip.getY(); y < strip.getBottom(); ++y)
        for (int x = strip.getX(); x < strip.getRight(); ++x)
            n += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
    return n;
}

// "Load a Plug-in State..." with a state saved at Large with the settings panel shown: the
// editor shows both at once, not only after the app starts again.
TEST_F(StandaloneOnScreen, ALoadedStateBringsItsSizeAndSettingsPanel)
{
    const auto opened = geometryOf(window);
    const juce::Point<int> frame(opened.getWidth() - 530, opened.getHeight() - 650);
    // The strip below the top bar, where the settings panel lies, at scale s.
    const auto panelStrip = [&](float s)
    {
        return juce::Rectangle<float>(0.0f, 30.0f * s, 530.0f * s, 28.0f * s).toNearestInt() +
               juce::Point<int>(frame.x / 2, frame.y - frame.x / 2);
    };
    ASSERT_LT(brightPixels(picture, panelStrip(1.0f)), 20) << "the settings panel shows already";

    const auto stateFile = home.folder().getChildFile("large-with-panel.state");
    {
        FondrelCavindelAudioProcessor saved;
        saved.guiScale_ = 750.0f / 530.0f;
        saved.settingsPanelVisible_ = true;
        juce::MemoryBlock state;
        saved.getStateInformation(state);
        ASSERT_TRUE(stateFile.replaceWithData(state.getData(), state.getSize()));
    }

    // Options, then its third item, "Load a Plug-in State...", and the file named in the dialog.
    clickAt(opened.getPosition() + juce::Point<int>(30, 12));
    juce::String menu;
    juce::Rectangle<int> area;
    ASSERT_NO_FATAL_FAILURE(waitForPaintedMenu(menu, area));
    ASSERT_NO_FATAL_FAILURE(stepDownInMenu(menu, 3));
    ASSERT_TRUE(input.pressKey("Return"));
    juce::String dialog;
    ASSERT_TRUE(
        input.waitForNudging([&] { return (dialog = findShownWindow("Load a saved state")).isNotEmpty(); }));
    // Its file name box, above the buttons at the bottom, once the dialog is painted.
    ASSERT_TRUE(input.waitForNudging(
        [&] { return isViewable(dialog) && distinctColours(screenshot(dialog, png)) > 2; }));
    const auto box = geometryOf(dialog);
    clickAt({box.getCentreX(), box.getBottom() - 63});
    ASSERT_TRUE(input.pressKey("ctrl+a"));
    ASSERT_TRUE(input.type(stateFile.getFullPathName().toStdString()));
    // The first Return goes to the file's folder and names the file, the second opens it.
    ASSERT_TRUE(input.pressKey("Return"));
    ASSERT_TRUE(input.pressKey("Return"));
    ASSERT_TRUE(input.waitForNudging([&] { return !isViewable(dialog); })) << "the dialog stayed open";

    juce::Rectangle<int> now;
    EXPECT_TRUE(input.waitForNudging(
        [&]
        {
            now = geometryOf(window);
            return now.getWidth() - frame.x == 750;
        }))
        << "the window is " << now.toString();
    // 919 or 920: the editor's aspect ratio has the last word.
    EXPECT_NEAR(now.getHeight() - frame.y, 919, 1);
    juce::Image shown;
    EXPECT_TRUE(input.waitForNudging(
        [&]
        {
            shown = screenshot(window, png);
            return brightPixels(shown, panelStrip(750.0f / 530.0f)) > 100;
        }))
        << "no settings panel";
}

TEST_F(StandaloneOnScreen, ShowsTheEditorInItsWindowAndQuitsCleanly)
{
    // The picture shows the artwork: many colours, the accent. It is kept in the build folder.
    EXPECT_GE(picture.getWidth(), 530);
    EXPECT_GE(picture.getHeight(), 650);
    const auto kept = keepInBuildFolder(png);
    EXPECT_GT(distinctColours(picture), 200) << kept.getFullPathName();
    EXPECT_GT(orangePixels(picture), 100) << kept.getFullPathName();

    // Interrupted as from a terminal: the app closes its window and ends normally.
    ASSERT_EQ(::kill(app.pid(), SIGINT), 0);
    ASSERT_TRUE(app.waitForExit(15000)) << app.output();
    EXPECT_EQ(app.exitStatus(), 0) << app.output();
}
} // namespace
