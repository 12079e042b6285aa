/*
 * Checks the four-state strip buttons by painting them into images and reading pixels. Each test
 * strip has four flat-coloured frames, so a centre pixel names the frame shown, and a table of
 * cases pins down which frame each class picks from its clicking mode, toggle state, mouse state
 * and, for the LED class, its lamp. Further tests cover disabled fading, empty or too-short
 * strips, frame rows taken from a large strip, the shadow class's hit area and the LED's repaint
 * counting. An on-screen fixture drives the MIDI-learn class through a real window peer, opening
 * its right-click menu and checking what its choices broadcast, including when the button is
 * destroyed while the menu is open.
 */
#include "FencedObject.h"
#include "WidgetTestSupport.h"
#include "common/WaitFor.h"

#include "ui/kit/Zemvia4StateButton.h"
#include "ui/kit/Zemvia4StateButton3PDT.h"
#include "ui/kit/Zemvia4StateButton3PDTLed.h"
#include "ui/kit/Zemvia4StateButton3PDTMidiLearn.h"
#include "ui/kit/Zemvia4StateButton3PDTShadow.h"

#include <functional>
#include <memory>

namespace
{
// Width and height of one frame; strips are one frame wide and four frames tall, and the buttons
// in the frame tests are given exactly one frame's size.
constexpr int frameSize = 8;
// Frame i of the test strip is filled with frameColours[i], and shownFrame maps a pixel back to i
// by searching this table, so the four entries must stay distinct.
const juce::Colour frameColours[] = {juce::Colour(0xffff0000), juce::Colour(0xff00ff00),
                                     juce::Colour(0xff0000ff), juce::Colour(0xffffff00)};

// A test strip of four 8 x 8 frames, each in a colour of its own.
juce::Image fourColourStrip()
{
    juce::Image strip(juce::Image::ARGB, frameSize, 4 * frameSize, true);
    juce::Graphics g(strip);
    for (int i = 0; i < 4; ++i)
    {
        g.setColour(frameColours[i]);
        // Frames stack vertically: frame i covers rows i * 8 to i * 8 + 7, e.g. frame 2 is rows 16
        // to 23.
        g.fillRect(0, i * frameSize, frameSize, frameSize);
    }
    return strip;
}

// The frame that a painted button shows, read from the colour of its centre pixel.
int shownFrame(juce::Component& button)
{
    // Samples (4, 4), the middle of an 8 x 8 button.
    const auto pixel = PaintedPixels::paint(button).getPixelAt(frameSize / 2, frameSize / 2);
    // A fully transparent centre means nothing was drawn, reported as -1.
    if (pixel.getAlpha() == 0)
        return -1;
    // Alpha is forced to full before comparing, so only the colour channels decide which frame
    // matches.
    for (int i = 0; i < 4; ++i)
        if (pixel.withAlpha(1.0f) == frameColours[i])
            return i;
    // -2 marks a drawn pixel in no frame's colour, kept apart from -1 so a failure message tells
    // the two cases apart.
    return -2;
}

using Factory = std::function<std::unique_ptr<Zemvia4StateButton>()>;

// Each factory call builds a fresh button named "button", so every case starts from construction
// rather than from a state left by an earlier case.
template <typename ButtonClass>
Factory make()
{
    return [] { return std::make_unique<ButtonClass>("button"); };
}

// One expected frame for one combination of class, clicking-toggles mode, toggle state and mouse
// state.
struct FrameCase
{
    const char* className;
    Factory factory;
    bool toggling;
    bool on;
    juce::Button::ButtonState state;
    int frame;
    // The test applies this only to the LED class, through a dynamic_cast; for other classes it is
    // ignored.
    bool ledOn = false;
};

// Builds 41 cases: 9 for the base class, 8 for the LED class and 8 for each of the three
// footswitch classes.
std::vector<FrameCase> frameCases()
{
    using S = juce::Button::ButtonState;
    // In the base rule a toggling button treats down like over (on: 2, off: 1), while a
    // non-toggling button that is on shows 0, 1 and 2 for normal, over and down.
    std::vector<FrameCase> cases = {
        // Base rule: off, off with hover, on with hover, on.
        {"4State", make<Zemvia4StateButton>(), true, true, S::buttonNormal, 3},
        {"4State", make<Zemvia4StateButton>(), true, true, S::buttonOver, 2},
        {"4State", make<Zemvia4StateButton>(), true, true, S::buttonDown, 2},
        {"4State", make<Zemvia4StateButton>(), true, false, S::buttonNormal, 0},
        {"4State", make<Zemvia4StateButton>(), true, false, S::buttonOver, 1},
        {"4State", make<Zemvia4StateButton>(), true, false, S::buttonDown, 1},
        {"4State", make<Zemvia4StateButton>(), false, true, S::buttonNormal, 0},
        {"4State", make<Zemvia4StateButton>(), false, true, S::buttonOver, 1},
        {"4State", make<Zemvia4StateButton>(), false, true, S::buttonDown, 2},
        // LED rule: on shows the lit frame only while the lamp is on.
        {"Led", make<Zemvia4StateButton3PDTLed>(), true, true, S::buttonNormal, 0, false},
        {"Led", make<Zemvia4StateButton3PDTLed>(), true, true, S::buttonNormal, 2, true},
        {"Led", make<Zemvia4StateButton3PDTLed>(), true, true, S::buttonOver, 2, true},
        {"Led", make<Zemvia4StateButton3PDTLed>(), true, true, S::buttonDown, 3, false},
        {"Led", make<Zemvia4StateButton3PDTLed>(), true, false, S::buttonNormal, 0, true},
        {"Led", make<Zemvia4StateButton3PDTLed>(), true, false, S::buttonDown, 1, true},
        {"Led", make<Zemvia4StateButton3PDTLed>(), false, true, S::buttonOver, 0, true},
        {"Led", make<Zemvia4StateButton3PDTLed>(), false, false, S::buttonDown, 2},
    };
    // Footswitch rule: off, off while pressed, on, on while pressed; hovering changes nothing.
    const std::pair<const char*, Factory> footswitches[] = {
        {"3PDT", make<Zemvia4StateButton3PDT>()},
        {"3PDTShadow", make<Zemvia4StateButton3PDTShadow>()},
        {"3PDTMidiLearn", make<Zemvia4StateButton3PDTMidiLearn>()},
    };
    // The same eight expectations are pushed for each footswitch class, so all three must share
    // one frame rule; e.g. toggling on and pressed shows frame 3, toggling off and hovered stays
    // on frame 0.
    for (const auto& [name, factory] : footswitches)
        for (const auto& c : {FrameCase{name, factory, true, true, S::buttonNormal, 2},
                              FrameCase{name, factory, true, true, S::buttonOver, 2},
                              FrameCase{name, factory, true, true, S::buttonDown, 3},
                              FrameCase{name, factory, true, false, S::buttonNormal, 0},
                              FrameCase{name, factory, true, false, S::buttonOver, 0},
                              FrameCase{name, factory, true, false, S::buttonDown, 1},
                              FrameCase{name, factory, false, true, S::buttonNormal, 0},
                              FrameCase{name, factory, false, true, S::buttonDown, 0}})
            cases.push_back(c);
    return cases;
}

TEST(FourStateButtonPaint, EachClassShowsTheFrameOfItsRule)
{
    for (const auto& c : frameCases())
    {
        auto button = c.factory();
        // Sized to one frame, matching the frame size the strip yields, so the centre pixel lies
        // inside the frame's single colour.
        button->setBounds(0, 0, frameSize, frameSize);
        button->setImage(fourColourStrip());
        // The failure message below prints every input, so a mismatch names its case among the 41.
        button->setClickingTogglesState(c.toggling);
        button->setToggleState(c.on, juce::dontSendNotification);
        if (auto* led = dynamic_cast<Zemvia4StateButton3PDTLed*>(button.get()))
            led->setLedOn(c.ledOn);
        // Mouse state is set last, after image, mode, toggle and lamp, so the paint reflects all
        // of them together.
        button->setState(c.state);

        EXPECT_EQ(shownFrame(*button), c.frame)
            << c.className << (c.toggling ? " toggling " : " not toggling ") << (c.on ? "on" : "off")
            << ", state " << c.state << ", lamp " << c.ledOn;
    }
}

TEST(FourStateButtonPaint, ClickingTogglesAfterConstruction)
{
    // The flag is read straight after the factory builds each button, so it must come from
    // construction alone.
    for (const auto& factory : {make<Zemvia4StateButton>(), make<Zemvia4StateButton3PDTLed>(),
                                make<Zemvia4StateButton3PDTMidiLearn>()})
        EXPECT_TRUE(factory()->getClickingTogglesState());
}

TEST(FourStateButtonPaint, DisabledDrawsAtFortyPercent)
{
    // The parent lets the test disable the button through an ancestor; in JUCE a component counts
    // as disabled when any parent is disabled.
    juce::Component parent;
    Zemvia4StateButton3PDTShadow button("onSwitch_");
    parent.addAndMakeVisible(button);
    button.setBounds(0, 0, frameSize, frameSize);
    button.setImage(fourColourStrip());

    struct Case
    {
        bool buttonEnabled;
        bool parentEnabled;
        int alpha;
    };
    // 0.4 of full opacity: 102 of 255, give or take the renderer's rounding.
    for (const auto& c : {Case{true, true, 255}, Case{false, true, 102}, Case{true, false, 102}})
    {
        // Each case sets both flags, so no case inherits a disabled flag from the one before.
        button.setEnabled(c.buttonEnabled);
        parent.setEnabled(c.parentEnabled);
        const auto pixel = PaintedPixels::paint(button).getPixelAt(4, 4);
        EXPECT_NEAR(pixel.getAlpha(), c.alpha, 1)
            << "button " << c.buttonEnabled << ", parent " << c.parentEnabled;
        // Red stays at 255 in all three cases, so disabling fades the frame through alpha without
        // changing its colour.
        EXPECT_EQ(pixel.getRed(), 255);
    }
}

TEST(FourStateButtonPaint, NoStripOrAFlatImageDrawsNothing)
{
    Zemvia4StateButton3PDT button("onSwitch_");
    button.setBounds(0, 0, frameSize, frameSize);
    // With no strip set, nothing is painted and both frame dimensions are 0.
    EXPECT_EQ(shownFrame(button), -1);
    EXPECT_EQ(button.getFrameHeight(), 0);
    EXPECT_EQ(button.getFrameWidth(), 0);

    // Three pixel rows make no whole frame.
    button.setImage(juce::Image(juce::Image::ARGB, frameSize, 3, true));
    // The frame height is the strip height over four, rounded down: 3 / 4 gives 0 here, as 984 / 4
    // gives 246 in the next test.
    EXPECT_EQ(button.getFrameHeight(), 0);
    EXPECT_EQ(shownFrame(button), -1);
}

TEST(FourStateButtonPaint, FootswitchFramesComeFromTheirRowsOfTheStrip)
{
    // Each row of a 226 x 984 strip carries its own row number in its colour.
    juce::Image strip(juce::Image::ARGB, 226, 984, true);
    // Row y gets red y & 0xff and green y >> 8, e.g. row 737 = 2 * 256 + 225 is red 225, green 2,
    // with blue 0 and full opacity.
    for (int y = 0; y < strip.getHeight(); ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            strip.setPixelAt(x, y,
                             juce::Colour(static_cast<juce::uint8>(y & 0xff),
                                          static_cast<juce::uint8>(y >> 8), static_cast<juce::uint8>(0),
                                          static_cast<juce::uint8>(255)));
    // Inverts that encoding, so a painted pixel tells which strip row it came from.
    const auto rowOf = [](juce::Colour c) { return c.getRed() + 256 * c.getGreen(); };

    Zemvia4StateButton3PDTShadow button("onSwitch_");
    // Bounds equal the frame size, so painted row r should be row r of the chosen frame.
    button.setBounds(0, 0, 226, 246);
    button.setImage(strip);
    EXPECT_EQ(button.getFrameHeight(), 246);
    EXPECT_EQ(button.getFrameWidth(), 226);
    // Toggled on, the footswitch rule maps normal to frame 2 (rows 2 * 246 = 492 to 737) and down
    // to frame 3 (rows 738 to 983).
    button.setToggleState(true, juce::dontSendNotification);

    struct Case
    {
        juce::Button::ButtonState state;
        int firstRow;
        int lastRow;
    };
    for (const auto& c :
         {Case{juce::Button::buttonNormal, 492, 737}, Case{juce::Button::buttonDown, 738, 983}})
    {
        button.setState(c.state);
        const auto image = PaintedPixels::paint(button);
        // The top and bottom painted rows pin both ends of the frame, catching an off-by-one in
        // the frame's origin or height.
        EXPECT_EQ(rowOf(image.getPixelAt(100, 0)), c.firstRow);
        EXPECT_EQ(rowOf(image.getPixelAt(100, 245)), c.lastRow);
    }
}

TEST(FourStateButtonShadow, OnlyTheHitAreaReactsWithBothEdgesIncluded)
{
    juce::Component parent;
    parent.setBounds(0, 0, 300, 300);
    parent.setVisible(true);
    Zemvia4StateButton3PDTShadow button("onSwitch_");
    parent.addAndMakeVisible(button);
    button.setBounds(0, 0, 226, 246);

    // Before the owner sets an area the whole component reacts.
    EXPECT_EQ(parent.getComponentAt(225, 245), &button);

    // After this the cases show the reacting area runs from the origin to x = 110 and y = 178 with
    // both edges inside, and one pixel past either edge is outside.
    button.setHitArea(110, 178);
    struct Case
    {
        int x, y;
        bool hit;
    };
    for (const auto& c : {Case{110, 178, true}, Case{0, 0, true}, Case{111, 10, false}, Case{10, 179, false}})
        EXPECT_EQ(parent.getComponentAt(c.x, c.y) == &button, c.hit) << c.x << ", " << c.y;
}

TEST(FourStateButtonLed, RepaintsOnlyWhenTheLampChanges)
{
    Zemvia4StateButton3PDTLed button("led");
    // Visible because JUCE drops repaint requests from a hidden component, which would leave the
    // counter at zero.
    button.setVisible(true);
    auto& repaints = widgettest::RepaintCounter::attach(button);
    // Cleared so that repaints from attaching or showing the button are not counted.
    repaints.count = 0;

    struct Step
    {
        bool ledOn;
        int repaintsAfter;
    };
    // The first call with false repaints: nothing was painted for the lamp yet.
    for (const auto& step : {Step{false, 1}, Step{false, 1}, Step{true, 2}, Step{true, 2}, Step{false, 3}})
    {
        // Counts are cumulative: a call that repeats the current lamp state adds nothing, a change
        // adds one.
        button.setLedOn(step.ledOn);
        EXPECT_EQ(repaints.count, step.repaintsAfter) << "lamp " << step.ledOn;
    }
}

// Puts a MIDI-learn button in a real desktop window, so mouse events go through the window's peer
// and the right-click menu opens as a real popup.
class MidiLearnButtonOnScreen : public widgettest::OnScreenTest
{
protected:
    MidiLearnButtonOnScreen()
    {
        window.setBounds(0, 0, 100, 100);
        button.setBounds(10, 10, 40, 40);
        button.onClick = [this] { ++clicks; };
        window.addAndMakeVisible(button);
        // Adding the window to the desktop creates the peer that clickWith needs.
        window.addToDesktop(0);
        window.setVisible(true);
    }

    ~MidiLearnButtonOnScreen() override
    {
        // Menus are closed and their messages run before the window leaves the desktop, so no
        // popup outlives the fixture.
        juce::PopupMenu::dismissAllActiveMenus();
        widgettest::pumpMessages();
        window.removeFromDesktop();
    }

    // Sends a press with the given mouse button and a release with none 10 ms later at (20, 20),
    // inside the button's 10 to 50 bounds, then runs queued messages so click handlers and menus
    // take effect.
    void clickWith(juce::ModifierKeys::Flags mouseButton)
    {
        auto* peer = window.getPeer();
        // ASSERT in a void helper only returns from the helper; the calling test goes on without
        // the click.
        ASSERT_NE(peer, nullptr);
        const juce::Point<float> at{20.0f, 20.0f};
        const auto time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at,
                               juce::ModifierKeys(mouseButton), 1.0f, 0.0f, time);
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, {}, 1.0f, 0.0f, time + 10);
        widgettest::pumpMessages();
    }

    // The popup menu window that the right click opened, if any.
    static juce::Component* openMenu(const juce::Component& except)
    {
        // Returns the first showing desktop component other than the window; with the fixture's
        // single window that is the popup menu, or nullptr when none is open.
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent(i); c != &except && c->isShowing())
                return c;
        return nullptr;
    }

    juce::Component window;
    // The name onSwitch_ is what appears as paramName in the broadcast messages.
    Zemvia4StateButton3PDTMidiLearn button{"onSwitch_"};
    // Counts onClick calls, to show a right click never fires it.
    int clicks = 0;
};

TEST_F(MidiLearnButtonOnScreen, MenuOffersLearnAndClear)
{
    juce::StringArray items;
    // Built statically, without a button, so the menu's contents are checked apart from any click.
    const auto menu = Zemvia4StateButton3PDTMidiLearn::createLearnMenu();
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        // Each item becomes "id text" and a separator becomes "-", so one comparison checks order,
        // ids and labels.
        items.add(item.isSeparator ? "-" : juce::String(item.itemID) + " " + item.text);
        EXPECT_TRUE(item.isSeparator || item.isEnabled);
        EXPECT_FALSE(item.isTicked);
    }
    EXPECT_EQ(items, juce::StringArray({"1 Learn", "-", "2 Clear Controllers"}));
}

TEST_F(MidiLearnButtonOnScreen, RightClickOpensTheMenuAndNeverToggles)
{
    clickWith(juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(openMenu(window), nullptr);

    // A left click still toggles and clicks.
    juce::PopupMenu::dismissAllActiveMenus();
    // The menu is closed and its messages run first, so the left click reaches the button rather
    // than the popup.
    widgettest::pumpMessages();
    clickWith(juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(clicks, 1);
}

TEST_F(MidiLearnButtonOnScreen, MenuChoicesBroadcastTheirRequest)
{
    struct Case
    {
        int downKeys; // 0: the menu is dismissed without a choice
        juce::StringArray expected;
    };
    // One down key selects Learn and two skip the separator to Clear Controllers; each message
    // carries the button's name as paramName.
    const Case cases[] = {
        {1, {"Zemvia4StateButton3PDTMidiLearn midiLearn paramName:onSwitch_"}},
        {2, {"Zemvia4StateButton3PDTMidiLearn midiClear paramName:onSwitch_"}},
        {0, {}},
    };
    for (const auto& c : cases)
    {
        // A fresh recorder per case, so messages from an earlier case are not counted again.
        widgettest::MessageRecorder recorder(button);
        clickWith(juce::ModifierKeys::rightButtonModifier);
        // The SafePointer clears itself when the menu is deleted, which is how the wait below sees
        // it close.
        juce::Component::SafePointer<juce::Component> menu(openMenu(window));
        ASSERT_NE(menu.getComponent(), nullptr);
        if (c.downKeys == 0)
            juce::PopupMenu::dismissAllActiveMenus();
        else
        {
            for (int i = 0; i < c.downKeys; ++i)
                menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
            menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        }
        // The menu has answered once it is gone; what its answer sent is on the message queue.
        ASSERT_TRUE(testwait::waitFor([&] { return menu == nullptr; })) << c.downKeys << " steps down";
        ASSERT_TRUE(testwait::runMessagesPostedSoFar());
        EXPECT_EQ(recorder.messages, c.expected) << c.downKeys << " steps down";
        // No menu outcome, dismissal included, changes the toggle state.
        EXPECT_FALSE(button.getToggleState());
    }
}

// The menu outlives the button that opened it: its answer must not reach the button. The
// button lies on fenced memory, so any touch of it after it is gone is seen, not just a crash.
TEST_F(MidiLearnButtonOnScreen, AnAnswerAfterTheButtonIsGoneIsDropped)
{
    // Built on fenced memory, apart from the fixture's button, so it can be destroyed in the
    // middle of the test.
    FencedObject<Zemvia4StateButton3PDTMidiLearn> doomed("doomed");
    ASSERT_NE(doomed.get(), nullptr);
    window.addAndMakeVisible(*doomed);
    doomed->setBounds(60, 60, 30, 30);
    const juce::Point<float> at{5.0f, 5.0f};
    // mouseUp is called directly with a right-button event, opening the menu without going through
    // the peer.
    doomed->mouseUp(
        widgettest::mouseEvent(*doomed, at, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier), at));
    juce::Component::SafePointer<juce::Component> menu(openMenu(window));
    ASSERT_NE(menu.getComponent(), nullptr);
    // The button is destroyed while its menu is still open, so the menu's answer can only arrive
    // after it is gone.
    ASSERT_TRUE(doomed.destroyAndFence());

    // "Learn" is chosen: the menu closes and answers.
    menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(testwait::waitFor([&] { return menu == nullptr; })) << "the menu never closed";
    ASSERT_TRUE(testwait::runMessagesPostedSoFar());
    EXPECT_FALSE(doomed.wasTouchedAfterDestruction()) << "the menu's answer reached the button that is gone";
}
} // namespace
