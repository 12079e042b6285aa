// The About box as a user meets it: its layout and drawing at the editor's scale, and the ways
// it closes (Escape, a click elsewhere, the editor going away) in a real window on a private X
// server.
#include "PaintedPixels.h"
#include "PanelTestEditor.h"
#include "XvfbDisplay.h"
#include "common/ScratchFolderRoots.h"
#include "common/WaitFor.h"

#include "product/ProductInformation.h"
#include "ui/about/AboutBox.h"
#include "ui/kit/GuiKitHeaderConstants.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using Content = Zemvia::Fondrel::About::Content<PanelTestEditor>;
using AboutWindow = Zemvia::Fondrel::About::DialogWindow;
namespace About = Zemvia::Fondrel::About;

using Rect = juce::Rectangle<int>;

// Returns the first top-level desktop component that is an About window, or null when there is
// none; tests poll it to see the box open or close.
AboutWindow* findAboutWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<AboutWindow*>(desktop.getComponent(i)))
            return window;
    return nullptr;
}

// The rows of area that hold any ink.
int inkedRows(const juce::Image& image, Rect area)
{
    // Each row is counted once: the scan breaks at its first pixel with any alpha. Text 12 rows
    // tall inside a 24-row area gives 12.
    int rows = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
            {
                ++rows;
                break;
            }
    return rows;
}

class AboutBox : public ::testing::Test
{
protected:
    // The scale is set on the processor before the content is built; the layout test expects every
    // size to follow it.
    std::unique_ptr<Content> makeContent(float scale, bool showFftCredit = false)
    {
        processor.guiScale_ = scale;
        auto content = std::make_unique<Content>(&editor, showFftCredit);
        // The window hands the 26 rows of its removed title bar to the content.
        content->setSize(content->getWidth(), content->getHeight() + titleBarRows);
        return content;
    }

    static constexpr int titleBarRows = 26;

    // Members are built in declaration order, so the scratch folder roots exist before the
    // processor and editor are constructed, and outlive them.
    ScratchFolderRoots folders;
    FondrelCavindelAudioProcessor processor;
    PanelTestEditor editor{processor};
};

TEST_F(AboutBox, LayoutAtScaleOneAndTwo)
{
    struct Case
    {
        float scale;
        int width, height;
        Rect logo, title, version, heading, credits, formatCredits, copyright;
    };
    // Scale two is not a plain doubling: the width goes from 460 to 920, but the height goes from
    // 376 (350 + 26) to 726 (700 + 26), because the 26 title rows are added after scaling.
    const Case cases[] = {
        {1.0f,
         460,
         376,
         {43, 34, 144, 144},
         {206, 24, 230, 24},
         {206, 64, 230, 41},
         {24, 188, 412, 16},
         {24, 214, 412, 51},
         {24, 275, 412, 48},
         {24, 328, 412, 24}},
        {2.0f,
         920,
         726,
         {93, 68, 275, 275},
         {413, 48, 459, 48},
         {413, 128, 459, 82},
         {48, 363, 824, 32},
         {48, 415, 824, 89},
         {48, 524, 824, 96},
         {48, 630, 824, 48}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        auto content = makeContent(c.scale);
        EXPECT_EQ(content->getWidth(), c.width);
        EXPECT_EQ(content->getHeight(), c.height);
        const auto& layout = content->getLayout();
        ASSERT_EQ(layout.size(), About::areaCount);
        EXPECT_EQ(layout[About::logoArea], c.logo);
        EXPECT_EQ(layout[About::titleArea], c.title);
        EXPECT_EQ(layout[About::versionArea], c.version);
        EXPECT_EQ(layout[About::headingArea], c.heading);
        EXPECT_EQ(layout[About::creditsArea], c.credits);
        EXPECT_EQ(layout[About::formatCreditsArea], c.formatCredits);
        EXPECT_EQ(layout[About::copyrightArea], c.copyright);
        // The logo strip and credits scroller must sit exactly on their computed areas.
        EXPECT_EQ(content->getLogoStrip().getBounds(), c.logo);
        EXPECT_EQ(content->getCreditsScroller().getBounds(), c.credits);
    }
}

TEST_F(AboutBox, BorderAndTextsDoubleWithTheScale)
{
    struct Drawn
    {
        int borderStart = -1, borderEnd = -1; // orange columns on the middle row
        int titleRows = 0;
    };
    // Scans the left quarter of the middle row for palette orange (within 8): borderStart is the
    // first matching column and borderEnd one past the last, so 10 to 14 means a border 4 columns
    // wide.
    const auto measure = [this](float scale)
    {
        auto content = makeContent(scale);
        const auto image = PaintedPixels::paint(*content);
        Drawn drawn;
        const int y = content->getHeight() / 2;
        for (int x = 0; x < content->getWidth() / 4; ++x)
            if (PaintedPixels::near(image.getPixelAt(x, y), Zemvia::paletteOrange, 8))
            {
                if (drawn.borderStart < 0)
                    drawn.borderStart = x;
                drawn.borderEnd = x + 1;
            }
        drawn.titleRows = inkedRows(image, content->getLayout()[About::titleArea]);
        return drawn;
    };

    const auto single = measure(1.0f);
    const auto twice = measure(2.0f);
    EXPECT_EQ(single.borderStart, 10);
    EXPECT_EQ(single.borderEnd, 14);
    EXPECT_EQ(twice.borderStart, 20);
    EXPECT_EQ(twice.borderEnd, 28);
    EXPECT_GT(single.titleRows, 10);
    // Two rows of slack, because glyphs do not rasterise to exactly twice the height.
    EXPECT_NEAR(twice.titleRows, 2 * single.titleRows, 2);
}

TEST_F(AboutBox, FftCreditAddsAFourthCreditLine)
{
    for (const bool showFftCredit : {false, true})
    {
        SCOPED_TRACE(showFftCredit);
        auto content = makeContent(1.0f, showFftCredit);
        const auto image = PaintedPixels::paint(*content);
        auto area = content->getLayout()[About::formatCreditsArea];
        // The format-credits area is split into four equal lines: 48 rows at scale one gives 12
        // each. The first three always carry ink; the fourth only when the FFT credit is shown.
        const int lineRows = area.getHeight() / 4;
        for (int line = 0; line < 4; ++line)
        {
            const bool inked = inkedRows(image, area.removeFromTop(lineRows)) > 0;
            EXPECT_EQ(inked, line < 3 || showFftCredit) << "line " << line;
        }
    }
}

// Real windows: the box opened by the editor as the logo button opens it.
class AboutBoxOnScreen : public AboutBox
{
protected:
    // A real X server is needed; the editor gets its own window so the box has something to centre
    // on and be modal over.
    void SetUp() override
    {
        ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning());
        editor.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        editor.setVisible(true);
    }

    // Closes any box still open and waits for it to go, so the next test starts without one.
    void TearDown() override
    {
        if (auto* window = findAboutWindow())
            window->exitModalState(0);
        testwait::waitFor([] { return findAboutWindow() == nullptr; });
    }

    // Polls until a window is found, showing and with a native peer; if the wait runs out it
    // returns whatever was last found, null included, which the tests check.
    AboutWindow* open(float scale)
    {
        processor.guiScale_ = scale;
        About::showAboutBox(&editor, false);
        AboutWindow* window = nullptr;
        testwait::waitFor(
            [&]
            {
                window = findAboutWindow();
                return window != nullptr && window->isShowing() && window->getPeer() != nullptr;
            });
        return window;
    }
};

TEST_F(AboutBoxOnScreen, OpensModalWithoutTitleBarAtTheEditorsScale)
{
    for (const float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE(scale);
        auto* window = open(scale);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isCurrentlyModal());
        EXPECT_EQ(window->getTitleBarHeight(), 0);
        auto* content = window->getContentComponent();
        ASSERT_NE(content, nullptr);
        // 460 × scale wide and 350 × scale + 26 tall: 460 × 376 at scale one, 920 × 726 at scale
        // two.
        EXPECT_EQ(content->getWidth(), static_cast<int>(460 * scale));
        EXPECT_EQ(content->getHeight(), static_cast<int>(350 * scale) + 26);
        // Centred on the editor unless that would push it off the screen.
        if (scale == 1.0f)
        {
            EXPECT_EQ(window->getBounds().getCentre(), editor.getScreenBounds().getCentre());
        }

        window->exitModalState(0);
        ASSERT_TRUE(testwait::waitFor([] { return findAboutWindow() == nullptr; }));
    }
}

TEST_F(AboutBoxOnScreen, EscapeClosesTheBox)
{
    auto* window = open(1.0f);
    ASSERT_NE(window, nullptr);
    juce::Component& focused = *window;
    EXPECT_TRUE(focused.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(testwait::waitFor([] { return findAboutWindow() == nullptr; }));
}

TEST_F(AboutBoxOnScreen, LosingTheFocusClosesTheBox)
{
    auto* window = open(1.0f);
    ASSERT_NE(window, nullptr);
    // What the window system reports when the user clicks another window.
    window->focusLost(juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE(testwait::waitFor([] { return findAboutWindow() == nullptr; }));
}

TEST_F(AboutBoxOnScreen, ClickOnTheLogoOpensTheMakersSiteAndKeepsTheBoxOpen)
{
    auto* window = open(1.0f);
    ASSERT_NE(window, nullptr);
    auto* content = dynamic_cast<Content*>(window->getContentComponent());
    ASSERT_NE(content, nullptr);
    juce::StringArray opened;
    Zemvia::ShellLauncher launcher;
    // The launcher only records the URL and reports success, so the click opens nothing outside
    // the test.
    launcher.openUrl = [&opened](const juce::URL& url)
    {
        opened.add(url.toString(false));
        return true;
    };
    content->getLogoStrip().setLauncher(launcher);

    auto& logo = content->getLogoStrip();
    const auto centre = logo.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // A left-button press at the logo's centre, with the logo as both the event and the
    // originating component.
    logo.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre,
                                    juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0, 0, 0,
                                    0, &logo, &logo, now, centre, now, 1, false));
    EXPECT_TRUE(testwait::waitFor([&] { return !opened.isEmpty(); }));
    // Runs the messages already posted, so a close posted by the click would have happened before
    // the window is checked.
    ASSERT_TRUE(testwait::runMessagesPostedSoFar());

    EXPECT_EQ(opened, juce::StringArray(Zemvia::makerWebsiteUrl));
    EXPECT_EQ(findAboutWindow(), window);
}

TEST_F(AboutBoxOnScreen, GoesAwayWithTheEditor)
{
    // The test's own editor, so it can be deleted while the box is open; the fixture's editor is
    // not involved.
    auto ownEditor = std::make_unique<PanelTestEditor>(processor);
    ownEditor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    ownEditor->setVisible(true);
    processor.guiScale_ = 1.0f;
    About::showAboutBox(ownEditor.get(), false);
    ASSERT_TRUE(testwait::waitFor([] { return findAboutWindow() != nullptr; }));

    ownEditor.reset();
    // Gone at once, before the message loop runs again: nothing in the box can reach the
    // deleted editor, and a later scale change lays the box out no more.
    EXPECT_EQ(findAboutWindow(), nullptr);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // The condition is never true, so this only runs the message loop for 100 ms; the box must not
    // come back.
    testwait::waitFor([] { return false; }, 100);
    EXPECT_EQ(findAboutWindow(), nullptr);
}
} // namespace
