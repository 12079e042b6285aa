// The Standalone app on a private X server: it starts, shows the editor in its window, resizes
// and closes its menus as a user meets them, and quits cleanly when asked to. Input comes
// through the server (XInput); screenshots of its window are taken with the X tools (xwd, and
// netpbm to make a PNG of it) in the test's own folder, checked, and the first one kept in the
// build folder.
#include "StandaloneOnScreen.h"
#include "processor/FondrelCavindelAudioProcessor.h"

#include <csignal>

namespace
{
using namespace standalone_screen;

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
    clickAt(presetMenuButton());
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

    ASSERT_NO_FATAL_FAILURE(loadStateFile(stateFile));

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
