// The kit's message boxes as the user meets them: a real alert window on a private X server,
// answered with the mouse or the keyboard, and the answer as the caller receives it.
#include "PaintedPixels.h"
#include "XvfbDisplay.h"
#include "common/WaitFor.h"

#include "ui/kit/Dialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace
{
// Polls until the first modal component is an AlertWindow that is showing and has a peer. The peer
// is needed because clickButton and pressEscape deliver their events through it.
juce::AlertWindow* waitForAlert()
{
    juce::AlertWindow* alert = nullptr;
    testwait::waitFor(
        [&]
        {
            auto& modal = *juce::ModalComponentManager::getInstance();
            alert = modal.getNumModalComponents() > 0
                        ? dynamic_cast<juce::AlertWindow*>(modal.getModalComponent(0))
                        : nullptr;
            return alert != nullptr && alert->isShowing() && alert->getPeer() != nullptr;
        });
    return alert;
}

// Takes the first TextButton child whose caption matches exactly, letter case included, and
// returns nullptr when none does.
juce::TextButton* findButton(juce::AlertWindow& alert, const juce::String& text)
{
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child);
            button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}

// Collects the captions in child order, which the message cases compare with their expected button
// lists.
juce::StringArray buttonTexts(juce::AlertWindow& alert)
{
    juce::StringArray texts;
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            texts.add(button->getButtonText());
    return texts;
}

// Press and release the left mouse button over a button of the alert, as its window receives it.
void clickButton(juce::AlertWindow& alert, const juce::String& text)
{
    // The ASSERT returns from this void function at once, so no events are sent when the button is
    // missing.
    auto* button = findButton(alert, text);
    ASSERT_NE(button, nullptr) << "no button " << text;
    auto* peer = alert.getPeer();
    // The point is converted into the alert's own coordinates, because the peer belongs to the
    // alert's window and takes positions in that space.
    const auto position = alert.getLocalPoint(button, button->getLocalBounds().getCentre()).toFloat();
    const auto now = juce::Time::currentTimeMillis();
    using Source = juce::MouseInputSource;
    // A move with no button held comes first, so the framework puts the mouse over the button
    // before the press. The timestamps rise one millisecond per event to keep the move, press and
    // release in order.
    peer->handleMouseEvent(Source::InputSourceType::mouse, position, {}, Source::defaultPressure,
                           Source::defaultOrientation, now);
    peer->handleMouseEvent(Source::InputSourceType::mouse, position,
                           juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                           Source::defaultPressure, Source::defaultOrientation, now + 1);
    peer->handleMouseEvent(Source::InputSourceType::mouse, position, {}, Source::defaultPressure,
                           Source::defaultOrientation, now + 2);
}

// Sends the key through the peer as a keyboard would; waitForAlert has already made sure the peer
// exists.
void pressEscape(juce::AlertWindow& alert)
{
    alert.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
}

enum class Answer
{
    yes,
    no,
    ok,
    escape
};

// Maps each answer to the uppercase caption of the button it clicks, or to the Escape key.
void answer(juce::AlertWindow& alert, Answer how)
{
    switch (how)
    {
        case Answer::yes:
            clickButton(alert, "YES");
            break;
        case Answer::no:
            clickButton(alert, "NO");
            break;
        case Answer::ok:
            clickButton(alert, "OK");
            break;
        case Answer::escape:
            pressEscape(alert);
            break;
    }
}

// Each test needs the X server from SetUp.
class DialogsOnScreen : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start"; }

    // Cancels and waits out every modal component, because waitForAlert reads modal slot 0 and
    // would otherwise find a box left open by an earlier test.
    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        testwait::waitFor(
            [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
    }

    // Owner component passed to the dialogs; it lives as long as the test.
    juce::Component owner_;
};

// yesNoBox picks the overwrite confirmation over the OK box, and expectedIndex is the number the
// callback must receive.
struct AnswerCase
{
    const char* name;
    bool yesNoBox;
    Answer how;
    int expectedIndex;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class DialogsAnswerOnScreen : public DialogsOnScreen, public ::testing::WithParamInterface<AnswerCase>
{
};

// The overwrite confirmation saves only on 0: NO and Escape must never arrive as 0.
TEST_P(DialogsAnswerOnScreen, ReachesTheCallerAsTheIndexOfThePressedButton)
{
    // The callback records the index and counts its calls. The count is checked only after the box
    // has closed, so a second call made while the box was closing would still show.
    const auto& c = GetParam();
    std::optional<int> received;
    int calls = 0;
    auto callback = [&](int index)
    {
        received = index;
        ++calls;
    };
    if (c.yesNoBox)
        Zemvia::Dialogs::confirmOverwritePreset("Black Hole", &owner_, callback);
    else
        Zemvia::Dialogs::showOkBox("Title", "Message", &owner_, callback,
                                   static_cast<int>(juce::MessageBoxIconType::InfoIcon));

    auto* alert = waitForAlert();
    ASSERT_NE(alert, nullptr) << "no alert window appeared";
    answer(*alert, c.how);

    ASSERT_TRUE(testwait::waitFor([&] { return received.has_value(); })) << "the callback was not called";
    EXPECT_EQ(*received, c.expectedIndex);
    testwait::waitFor([]
                      { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0)
        << "the box stayed open";
}

// Escape on the yes/no box must arrive as noButton, and on the OK box as 0. Test names are taken
// from the case names.
INSTANTIATE_TEST_SUITE_P(, DialogsAnswerOnScreen,
                         ::testing::Values(AnswerCase{"Yes", true, Answer::yes, Zemvia::Dialogs::yesButton},
                                           AnswerCase{"No", true, Answer::no, Zemvia::Dialogs::noButton},
                                           AnswerCase{"EscapeMeansNo", true, Answer::escape,
                                                      Zemvia::Dialogs::noButton},
                                           AnswerCase{"Ok", false, Answer::ok, 0},
                                           AnswerCase{"EscapeClosesOk", false, Answer::escape, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The owner is destroyed while the box is open, before YES is clicked. The box must still close,
// and no callback may run afterwards.
TEST_F(DialogsOnScreen, CallbackIsDroppedWhenItsComponentIsGone)
{
    auto owner = std::make_unique<juce::Component>();
    bool called = false;
    Zemvia::Dialogs::confirmOverwritePreset("Black Hole", owner.get(), [&](int) { called = true; });

    auto* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    owner.reset();
    clickButton(*alert, "YES");

    EXPECT_TRUE(testwait::waitFor(
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    // Runs the messages already posted, so a callback delivered asynchronously would have run
    // before called is checked.
    ASSERT_TRUE(testwait::runMessagesPostedSoFar());
    EXPECT_FALSE(called);
}

// With no owner and an empty callback, answering must still close the box.
TEST_F(DialogsOnScreen, BoxWithoutCallbackClosesQuietly)
{
    Zemvia::Dialogs::showYesNoBox("Title", "Message", nullptr, {});
    auto* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    clickButton(*alert, "NO");
    EXPECT_TRUE(testwait::waitFor(
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}

// Pixels other than the box's background in a strip along its right edge, beside the text and
// above the buttons: a line of text that runs past the edge leaves them.
int inkAlongTheRightEdge(juce::AlertWindow& alert)
{
    // buttonsTop is the top of the highest Button child, or the alert's height when there are
    // none. The strip spans from 24 to 4 pixels inside the right edge and from y 6 to 4 pixels
    // above the buttons. A pixel counts when it is not within 8 of the background colour.
    const auto image = PaintedPixels::paint(alert);
    const auto background = alert.findColour(juce::AlertWindow::backgroundColourId);
    int buttonsTop = alert.getHeight();
    for (auto* child : alert.getChildren())
        if (dynamic_cast<juce::Button*>(child) != nullptr)
            buttonsTop = juce::jmin(buttonsTop, child->getY());
    int ink = 0;
    for (int y = 6; y < buttonsTop - 4; ++y)
        for (int x = alert.getWidth() - 24; x < alert.getWidth() - 4; ++x)
            ink += PaintedPixels::near(image.getPixelAt(x, y), background, 8) ? 0 : 1;
    return ink;
}

// A file's path or a long file name has no space to wrap at: it is wrapped all the same, within
// the box, and every character of it is shown.
TEST_F(DialogsOnScreen, LongPathsAndNamesWrapWithinTheBox)
{
    // With 200 repeated letters after the folder, the message holds a run with no space far longer
    // than the box is wide.
    const juce::String folder = "/home/someone/Documents/Zemvia/Presets/FondrelCavindel/Bank10/Rotary/";
    const struct
    {
        const char* name;
        juce::String title;
        juce::String message;
    } cases[] = {
        {"a path in the message", "Preset not saved",
         "cannot save preset " + folder + juce::String::repeatedString("x", 200) +
             ".zcvdp: File name too long"},
        {"a file name as the title", juce::String::repeatedString("y", 240) + ".zcvdp",
         "This preset could not be loaded: it is not a preset document."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Zemvia::Dialogs::showOkBox(c.title, c.message, &owner_, {},
                                   static_cast<int>(juce::MessageBoxIconType::WarningIcon));
        auto* alert = waitForAlert();
        ASSERT_NE(alert, nullptr);

        // The ink check shows the text stayed inside the box. With the inserted line breaks
        // removed, the description must still equal the title, ". " and the message, so wrapping
        // dropped no character.
        EXPECT_EQ(inkAlongTheRightEdge(*alert), 0) << "width " << alert->getWidth();
        EXPECT_EQ(alert->getDescription().removeCharacters("\n"), c.title + ". " + c.message);

        // Each box is closed before the next case, so the next waitForAlert finds the new box.
        clickButton(*alert, "OK");
        ASSERT_TRUE(testwait::waitFor(
            [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    }
}

// show opens the box for the owner it is given, and the other fields are what the window must
// show.
struct MessageCase
{
    const char* name;
    std::function<void(juce::Component*)> show;
    juce::String title;
    juce::String message;
    juce::MessageBoxIconType icon;
    juce::StringArray buttons;
};

void PrintTo(const MessageCase& c, std::ostream* out)
{
    *out << c.name;
}

class DialogsMessageOnScreen : public DialogsOnScreen, public ::testing::WithParamInterface<MessageCase>
{
};

// The window's name must be the title, its description the title, ". " and the message, and the
// buttons must appear in the listed order.
TEST_P(DialogsMessageOnScreen, ShowsItsTitleTextIconAndButtons)
{
    const auto& c = GetParam();
    c.show(&owner_);

    auto* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getName(), c.title);
    EXPECT_EQ(alert->getDescription(), c.title + ". " + c.message);
    EXPECT_EQ(alert->getAlertType(), c.icon);
    EXPECT_EQ(buttonTexts(*alert), c.buttons);
}

using namespace Zemvia::Dialogs;
using Icon = juce::MessageBoxIconType;

// Each case gives the exact title, message, icon and button captions of one of the kit's boxes.
INSTANTIATE_TEST_SUITE_P(
    , DialogsMessageOnScreen,
    ::testing::Values(
        MessageCase{"OverwriteConfirmation",
                    [](auto* c) { confirmOverwritePreset("Black Hole", c, {}); },
                    "Black Hole is already exist.",
                    "Are you sure you want to overwrite this preset?",
                    Icon::QuestionIcon,
                    {"YES", "NO"}},
        MessageCase{
            "NewerVersion",
            [](auto* c) { showNewerVersionWarning("Spin Doctor.zcvdp", c, {}); },
            "Spin Doctor.zcvdp",
            "was made using a newer version of Fondrel Cavindel\nTo use this preset correctly, please "
            "install the newest version from: \nhttps://zemvia.invalid/downloads/",
            Icon::WarningIcon,
            {"OK"}},
        MessageCase{"ManualMissing",
                    [](auto* c) { showUserManualNotFound(c); },
                    "Fondrel Cavindel",
                    "User Manual not found",
                    Icon::WarningIcon,
                    {"OK"}},
        MessageCase{"PathTooLong",
                    [](auto* c) { showImpulseResponsePathTooLong(c); },
                    "Impulse Response file name or location is too long",
                    "Please choose another location with shorter name or location.",
                    Icon::WarningIcon,
                    {"OK"}},
        MessageCase{"FormatUnknown",
                    [](auto* c) { showImpulseResponseFormatNotRecognised(c); },
                    "Impulse Response file format not recognised",
                    "Please choose another file.",
                    Icon::WarningIcon,
                    {"OK"}},
        MessageCase{"CloseButNoCigar",
                    [](auto* c) { showCloseButNoCigar("Almost there.", c); },
                    "Close, but no cigar.",
                    "Almost there.",
                    Icon::WarningIcon,
                    {"OK"}},
        MessageCase{"PleaseTryAgain",
                    [](auto* c) { showPleaseTryAgain("Nothing was saved.", c); },
                    "Please try again",
                    "Nothing was saved.",
                    Icon::WarningIcon,
                    {"OK"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });
} // namespace
