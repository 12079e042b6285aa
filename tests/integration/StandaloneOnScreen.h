#pragma once

// The Standalone app on a private X server, for the tests that drive it as a user does: started
// in a home of its own, its window found, measured and pictured with the X tools (xwininfo, xwd,
// and netpbm to make a PNG of it), input through the server (XInput).
#include "ScratchHome.h"
#include "SpawnedProcess.h"
#include "common/WaitFor.h"
#include "common/XInput.h"
#include "common/XTools.h"
#include "ui/XvfbDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <set>

namespace standalone_screen
{
inline constexpr const char* windowTitle = "Fondrel Cavindel";

using xtools::findShownWindow;
using xtools::geometryOf;
using xtools::isViewable;
using xtools::run;
using xtools::screenshot;

// The id of a top-level window of the app named name, once it exists.
inline juce::String findWindow(const juce::String& name = windowTitle)
{
    return xtools::windowsNamed(name)[0];
}

inline int distinctColours(const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return static_cast<int>(colours.size());
}

// Pixels of area (in both images' coordinates) that differ between the two pictures.
inline int differingPixels(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    area = area.getIntersection(a.getBounds()).getIntersection(b.getBounds());
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    return n;
}

// The rows of a menu's picture that changed from before to after: the item that lit up.
inline juce::Range<int> litRows(const juce::Image& before, const juce::Image& after)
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
        ASSERT_NO_FATAL_FAILURE(startApp());
    }

    // Starts the app (again, once it has ended) and waits for its window to be painted.
    void startApp()
    {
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

    // The preset menu's button in the top bar, at scale 1 from the editor's top left corner.
    juce::Point<int> presetMenuButton()
    {
        const auto at = geometryOf(window);
        const auto editorTopLeft = at.getBottomLeft() + juce::Point<int>((at.getWidth() - 530) / 2,
                                                                         -650 - (at.getWidth() - 530) / 2);
        return editorTopLeft + juce::Point<int>(115, 15);
    }

    // Chooses an item of the Options menu, steps rows down from its top.
    void chooseOptionsItem(int steps)
    {
        clickAt(geometryOf(window).getPosition() + juce::Point<int>(30, 12));
        juce::String menu;
        juce::Rectangle<int> area;
        ASSERT_NO_FATAL_FAILURE(waitForPaintedMenu(menu, area));
        ASSERT_NO_FATAL_FAILURE(stepDownInMenu(menu, steps));
        ASSERT_TRUE(input.pressKey("Return"));
    }

    // Names file in the file dialog titled title, once it is painted, and answers it with Return
    // as often as returns says.
    void nameFileInDialog(const juce::String& title, const juce::String& name, int returns)
    {
        juce::String dialog;
        ASSERT_TRUE(input.waitForNudging([&] { return (dialog = findShownWindow(title)).isNotEmpty(); }));
        // Its file name box, above the buttons at the bottom, once the dialog is painted.
        ASSERT_TRUE(input.waitForNudging(
            [&] { return isViewable(dialog) && distinctColours(screenshot(dialog, png)) > 2; }));
        const auto box = geometryOf(dialog);
        clickAt({box.getCentreX(), box.getBottom() - 63});
        ASSERT_TRUE(input.pressKey("ctrl+a"));
        ASSERT_TRUE(input.type(name.toStdString()));
        for (int i = 0; i < returns; ++i)
            ASSERT_TRUE(input.pressKey("Return"));
        ASSERT_TRUE(input.waitForNudging([&] { return !isViewable(dialog); })) << "the dialog stayed open";
    }

    // Options, "Load a Plug-in State...", and file named in its dialog. The first Return goes to
    // the file's folder and names the file, the second opens it.
    void loadStateFile(const juce::File& file)
    {
        ASSERT_NO_FATAL_FAILURE(chooseOptionsItem(3));
        ASSERT_NO_FATAL_FAILURE(nameFileInDialog("Load a saved state", file.getFullPathName(), 2));
    }

    XInput input;
    ScratchHome home;
    SpawnedProcess app;
    const juce::File png = home.folder().getChildFile("standalone-window.png");
    juce::String window;
    juce::Image picture;
    juce::Range<int> litRow; // in the menu's picture, after stepDownInMenu
};
} // namespace standalone_screen
