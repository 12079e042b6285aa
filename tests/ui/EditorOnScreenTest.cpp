// The editor in a window of its own on a private X server: clicks dispatched as the window
// system delivers them, menus and the About box, and a host's life of opening and closing it
// while audio and automation run.
#include "EditorTestSupport.h"
#include "WidgetTestSupport.h"
#include "common/WaitFor.h"
#include "common/XInput.h"

#include "ui/editor/SettingsFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace editortest;

// Sends a press and a release at the centre of target through its window, as the window
// system would: the framework finds the component under the mouse and tells its listeners.
void clickThroughWindow(juce::Component& target, int clicks = 1)
{
    auto* window = target.getTopLevelComponent();
    auto* peer = window->getPeer();
    ASSERT_NE(peer, nullptr);
    const auto pos = window->getLocalPoint(&target, target.getLocalBounds().getCentre().toFloat());
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent(mouse, pos, {}, pressure, orientation, time);
    for (int i = 0; i < clicks; ++i)
    {
        peer->handleMouseEvent(mouse, pos, left, pressure, orientation, time += 20);
        peer->handleMouseEvent(mouse, pos, {}, pressure, orientation, time += 20);
    }
}

using testwait::waitFor;

// Whatever an editor closing or resizing sets going has run: the messages it posted, and the
// open menus' own timers (they close a menu whose application lost the focus, twenty times a
// second), which have all fired at least once by the time a timer of twice their period, started
// now, fires. The positive event after which a window that was to close would be gone.
bool settle()
{
    return testwait::runTimersAndMessagesOfTheNext(100);
}

class EditorOnScreen : public widgettest::OnScreenTest, protected EditorTestBase
{
protected:
    std::unique_ptr<Editor> openWindow(FondrelCavindelAudioProcessor& owner, int x = 0)
    {
        auto editor = std::unique_ptr<Editor>(dynamic_cast<Editor*>(owner.createEditorIfNeeded()));
        editor->setTopLeftPosition(x, 0);
        editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        editor->setVisible(true);
        widgettest::pumpMessages(30);
        return editor;
    }
    std::unique_ptr<Editor> openWindow() { return openWindow(processor); }

    void TearDown() override
    {
        // Nothing left modal for the next test.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        widgettest::pumpMessages(30);
    }
};

TEST_F(EditorOnScreen, TheGearShowsAndHidesTheSettingsPanelAndTheChoiceOutlivesTheWindow)
{
    processor.settingsPanelVisible_ = false;
    auto editor = openWindow();
    EXPECT_FALSE(editor->settingsPanel_->isVisible());

    for (const bool shown : {true, false, true})
    {
        clickThroughWindow(*editor->topPanel_->gearButton_);
        EXPECT_EQ(editor->settingsPanel_->isVisible(), shown);
        EXPECT_EQ(processor.settingsPanelVisible_.load(), shown);
    }

    editor.reset();
    editor = openWindow();
    EXPECT_TRUE(editor->settingsPanel_->isVisible());
    // And in the host's project too.
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    FondrelCavindelAudioProcessor restored;
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_TRUE(restored.settingsPanelVisible_.load());
}

TEST_F(EditorOnScreen, SettingsPanelSwitchesAndWidthAssignTheirParameters)
{
    processor.settingsPanelVisible_ = true;
    auto editor = openWindow();
    auto& panel = *editor->settingsPanel_;
    struct Case
    {
        juce::Button* button;
        int parameterIndex;
    };
    for (const auto& c : {Case{panel.syncToggle_->button_.get(), kSyncOn},
                          Case{panel.stereoToggle_->button_.get(), kStereoOn},
                          Case{panel.reverseToggle_->button_.get(), kReverseOn},
                          Case{panel.crossoverShiftToggle_->button_.get(), kCrossoverShiftOn}})
    {
        const bool wasOn = parameter(c.parameterIndex).getValue() >= 0.5f;
        EXPECT_EQ(c.button->getToggleState(), wasOn) << c.button->getButtonText();
        clickThroughWindow(*c.button);
        EXPECT_EQ(c.button->getToggleState(), !wasOn) << c.button->getButtonText();
        EXPECT_EQ(parameter(c.parameterIndex).getValue() >= 0.5f, !wasOn) << c.button->getButtonText();
    }

    panel.widthKnob_->setValue(0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(parameter(kWidth).getValue(), 0.25f);
    // The knob shows what the host automates, without writing it back.
    HostNotifications host(processor);
    parameter(kWidth).setValueNotifyingHost(0.75f);
    parameter(kStereoOn).setValueNotifyingHost(0.0f);
    editor->timerCallback();
    EXPECT_NEAR(panel.widthKnob_->getValue(), 0.75, 1.0e-6);
    EXPECT_FALSE(panel.stereoToggle_->button_->getToggleState());
    EXPECT_EQ(host.count.load(), 2);
}

TEST_F(EditorOnScreen, SyncSwapsTheRateSlidersWithinOneRefresh)
{
    processor.settingsPanelVisible_ = true;
    parameter(kSyncOn).setValueNotifyingHost(0.0f);
    auto editor = openWindow();
    auto& sync = *editor->settingsPanel_->syncToggle_->button_;

    for (const bool synced : {true, false})
    {
        clickThroughWindow(sync);
        EXPECT_EQ(sync.getToggleState(), synced);
        // One timer period later, at the latest.
        editor->timerCallback();
        EXPECT_EQ(editor->rateSyncKnob_->isVisible(), synced);
        EXPECT_EQ(editor->rateKnob_->isVisible(), !synced);
    }
}

TEST_F(EditorOnScreen, DoubleClickPutsASliderAtItsReturnValueAndAssignsIt)
{
    auto editor = openWindow();
    parameter(kSyncOn).setValueNotifyingHost(1.0f);
    editor->timerCallback();
    struct Case
    {
        juce::Slider* slider;
        int parameterIndex;
        float expected;
    };
    for (const auto& c :
         {Case{editor->rateSyncKnob_.get(), kRateSync, 3.0f / 18.0f},
          Case{editor->depthKnob_.get(), kDepth, 0.5f}, Case{editor->distanceKnob_.get(), kDistance, 0.5f},
          Case{editor->intensityKnob_.get(), kIntensity, 0.5f},
          Case{editor->crossoverFreqKnob_.get(), kCrossoverFreq, 0.5f},
          Case{editor->mixKnob_.get(), kMix, 0.5f}, Case{editor->levelKnob_.get(), kDryLevel, 0.5f}})
    {
        parameter(c.parameterIndex).setValueNotifyingHost(1.0f);
        editor->timerCallback();
        clickThroughWindow(*c.slider, 2);
        EXPECT_FLOAT_EQ(parameter(c.parameterIndex).getValue(), c.expected) << c.slider->getName();
    }
    EXPECT_EQ(parameter(kRateSync).getCurrentValueAsText(), "1/1");

    parameter(kSyncOn).setValueNotifyingHost(0.0f);
    parameter(kRate).setValueNotifyingHost(1.0f);
    editor->timerCallback();
    clickThroughWindow(*editor->rateKnob_, 2);
    EXPECT_FLOAT_EQ(parameter(kRate).getValue(), 0.5f);
}

TEST_F(EditorOnScreen, PressingASliderShowsItsValueAboveItInTheArtwork)
{
    auto editor = openWindow();
    parameter(kMix).setValueNotifyingHost(0.58013f);
    editor->timerCallback();

    // Pressed on its handle, as when a drag begins.
    auto& mix = *editor->mixKnob_;
    const juce::Point<float> handle(36.0f, mix.getPositionOfValue(mix.getValue()));
    const auto at = editor->getLocalPoint(&mix, handle);
    auto* peer = editor->getPeer();
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent(mouse, at, {}, 1.0f, 0.0f, time);
    peer->handleMouseEvent(mouse, at, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f,
                           time += 20);
    const auto* popup = mix.getCurrentPopupDisplay();
    ASSERT_NE(popup, nullptr);

    // Drawn in the artwork space and scaled with it, above the slider.
    EXPECT_EQ(popup->getParentComponent(), editor->effectContainer_.get());
    const auto handleInArtwork = editor->effectContainer_->getLocalPoint(&mix, handle);
    EXPECT_LE(static_cast<float>(popup->getBottom()), handleInArtwork.y);
    EXPECT_GT(popup->getHeight(), 28); // the text is 28 high in the artwork, 14 on screen at scale 1

    peer->handleMouseEvent(mouse, at, {}, 1.0f, 0.0f, time += 20);
}

TEST_F(EditorOnScreen, ResizingOrClosingEndsOnlyTheModalWindowsThisEditorOpened)
{
    auto editor = openWindow();
    FondrelCavindelAudioProcessor otherProcessor{PluginEntryPoints::createEditor};
    auto other = openWindow(otherProcessor, 600);

    struct Case
    {
        const char* what;
        std::function<juce::Component&(Editor&)> opener;
    };
    const Case cases[] = {
        {"About box", [](Editor& e) -> juce::Component& { return *e.topPanel_->logoButton_; }},
        {"preset menu",
         [](Editor& e) -> juce::Component& { return e.topPanel_->presetMenu_->getMenuButton(); }},
    };
    for (const auto& c : cases)
    {
        clickThroughWindow(c.opener(*editor));
        juce::Component::SafePointer<juce::Component> modal(juce::Component::getCurrentlyModalComponent());
        ASSERT_NE(modal.getComponent(), nullptr) << c.what;

        // Another instance's window resizes: this one's window stays open, also once everything
        // the resize set going has run.
        other->setSize(795, 975);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(modal != nullptr && modal->isCurrentlyModal()) << c.what;

        editor->setSize(795, 975);
        EXPECT_TRUE(waitFor([&] { return modal == nullptr || !modal->isCurrentlyModal(); })) << c.what;
        editor->setSize(530, 650);
    }

    // A dialog of the host's own stays open whatever the editors do.
    juce::Component hostDialog;
    hostDialog.setSize(100, 100);
    hostDialog.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    hostDialog.setVisible(true);
    hostDialog.enterModalState(false);
    editor->setSize(600, 736);
    other.reset();
    editor.reset();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(hostDialog.isCurrentlyModal());
    hostDialog.exitModalState(0);
}

TEST_F(EditorOnScreen, ClosingTheEditorClosesItsAboutBox)
{
    auto editor = openWindow();
    clickThroughWindow(*editor->topPanel_->logoButton_);
    juce::Component::SafePointer<juce::Component> about(juce::Component::getCurrentlyModalComponent());
    ASSERT_NE(about.getComponent(), nullptr);
    editor.reset();
    EXPECT_TRUE(waitFor([&] { return about == nullptr; }));
}

// Typed and clicked through the X server, as a user does, with no window manager: Escape is the
// key of the box's hidden close button, and a click into the editor moves no focus.
TEST_F(EditorOnScreen, TheAboutBoxClosesOnEscapeAndOnAClickIntoTheEditor)
{
    XInput input;
    ASSERT_TRUE(input.isReady()) << "no XTEST on the test's X server";
    auto editor = openWindow();
    const auto clickAt = [&](juce::Point<int> p) { input.clickAt(p.x, p.y); };
    const struct
    {
        const char* what;
        std::function<bool()> close;
    } cases[] = {
        {"Escape", [&] { return input.pressKey("Escape"); }},
        {"a click beside the box",
         [&]
         {
             clickAt(editor->getScreenPosition() + juce::Point<int>(10, 640));
             return true;
         }},
    };
    for (const auto& c : cases)
    {
        clickAt(editor->topPanel_->logoButton_->getScreenBounds().getCentre());
        ASSERT_TRUE(
            input.waitForNudging([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }))
            << c.what;
        juce::Component::SafePointer<juce::Component> about(juce::Component::getCurrentlyModalComponent());
        ASSERT_TRUE(waitFor([&] { return about != nullptr && about->hasKeyboardFocus(true); })) << c.what;
        ASSERT_FALSE(
            about->getScreenBounds().contains(editor->getScreenPosition() + juce::Point<int>(10, 640)));

        // Where a window is mapped only after the framework asked for the focus, the server
        // never moved its focus there: the box gets it as a window manager would give it.
        const auto boxWindow =
            static_cast<unsigned long>(reinterpret_cast<juce::pointer_sized_int>(about->getWindowHandle()));
        if (input.focusedWindow() != boxWindow)
            input.focus(boxWindow);
        ASSERT_TRUE(c.close()) << c.what;
        // Gone or hidden, asked without the server: isShowing() asks the server whether the
        // window is minimised, and that round trip moves the key or click still waiting on the
        // framework's connection into the client library's queue, where the framework does not
        // look until more news arrives.
        EXPECT_TRUE(input.waitForNudging([&] { return about == nullptr || !about->isVisible(); })) << c.what;
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        widgettest::pumpMessages(30);
    }
}

// The framework's own save dialog, where the system offers none, typed on through the X server:
// Escape cancels it wherever the focus is, also in the name field with a name typed, and nothing
// is saved.
TEST_F(EditorOnScreen, EscapeCancelsSavePresetAsWhereverTheFocusIs)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's own save dialog is used here";
    XInput input;
    ASSERT_TRUE(input.isReady()) << "no XTEST on the test's X server";
    auto editor = openWindow();
    auto& menu = *editor->topPanel_->presetMenu_;
    using Menu = std::remove_reference_t<decltype(menu)>;
    const auto nameFieldOf = [](juce::Component& dialog)
    {
        juce::TextEditor* field = nullptr;
        std::function<void(juce::Component&)> find = [&](juce::Component& c)
        {
            for (auto* child : c.getChildren())
                if (field == nullptr && (field = dynamic_cast<juce::TextEditor*>(child)) == nullptr)
                    find(*child);
        };
        find(dialog);
        return field;
    };
    const struct
    {
        const char* focus;
        bool typeAName;
    } cases[] = {{"the dialog as it opens", false}, {"the name field with a name typed", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.focus);
        menu.handleMenuResult(Menu::savePresetAsItem);
        juce::Component::SafePointer<juce::Component> dialog(juce::Component::getCurrentlyModalComponent());
        ASSERT_NE(dynamic_cast<juce::FileChooserDialogBox*>(dialog.getComponent()), nullptr);
        ASSERT_TRUE(waitFor([&] { return dialog != nullptr && dialog->hasKeyboardFocus(true); }));
        const auto dialogWindow =
            static_cast<unsigned long>(reinterpret_cast<juce::pointer_sized_int>(dialog->getWindowHandle()));
        if (input.focusedWindow() != dialogWindow)
            input.focus(dialogWindow);
        if (c.typeAName)
        {
            auto* field = nameFieldOf(*dialog);
            ASSERT_NE(field, nullptr);
            const auto centre = field->getScreenBounds().getCentre();
            input.clickAt(centre.x, centre.y);
            ASSERT_TRUE(input.waitForNudging([&] { return field->hasKeyboardFocus(false); }));
            field->selectAll();
            ASSERT_TRUE(input.type("Kept"));
            ASSERT_TRUE(input.waitForNudging([&] { return field->getText() == "Kept"; }));
        }

        ASSERT_TRUE(input.pressKey("Escape"));

        EXPECT_TRUE(input.waitForNudging([&] { return dialog == nullptr || !dialog->isVisible(); }));
        EXPECT_TRUE(settle());
        EXPECT_FALSE(Zemvia::getUserPresetFolder(false).getChildFile("Kept.zcvdp").exists());
        EXPECT_EQ(processor.getPresetPath(processor.getCurrentProgram(), 0), "Black Hole.zcvdp");
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        widgettest::pumpMessages(30);
    }
}

// Two instances in one process: one editor closing with its menu open closes only that menu.
TEST_F(EditorOnScreen, ClosingAnEditorLeavesAnotherInstancesMenuOpen)
{
    auto editor = openWindow();
    FondrelCavindelAudioProcessor otherProcessor{PluginEntryPoints::createEditor};
    auto other = openWindow(otherProcessor, 600);

    other->topPanel_->presetMenu_->showPresetMenu();
    juce::Component::SafePointer<juce::Component> othersMenu(juce::Component::getCurrentlyModalComponent());
    editor->topPanel_->presetMenu_->showPresetMenu();
    juce::Component::SafePointer<juce::Component> ownMenu(juce::Component::getCurrentlyModalComponent());
    ASSERT_NE(othersMenu.getComponent(), nullptr);
    ASSERT_NE(ownMenu.getComponent(), othersMenu.getComponent());

    editor.reset();
    EXPECT_TRUE(waitFor([&] { return ownMenu == nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(othersMenu != nullptr && othersMenu->isShowing());
    EXPECT_TRUE(othersMenu != nullptr && othersMenu->isCurrentlyModal(false));
    other.reset();
    EXPECT_TRUE(waitFor([&] { return othersMenu == nullptr; }));
}

TEST_F(EditorOnScreen, AFailedSettingsWriteIsShownWhenTheEditorCloses)
{
    auto editor = openWindow();
    // A file where the settings folder belongs: the settings cannot be written.
    const auto settingsFolder = Zemvia::SettingsFile::getDefaultFile().getParentDirectory();
    settingsFolder.deleteRecursively();
    ASSERT_TRUE(settingsFolder.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(settingsFolder.replaceWithText("in the way"));
    editor.reset();

    juce::AlertWindow* alert = nullptr;
    EXPECT_TRUE(waitFor(
        [&]
        {
            alert = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
            return alert != nullptr;
        }));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getName(), "Settings not saved");
}

TEST_F(EditorOnScreen, ASettingsWriteThatKeepsFailingIsShownOnceNotAtEveryClose)
{
    const auto settingsFolder = Zemvia::SettingsFile::getDefaultFile().getParentDirectory();
    const auto breakSettingsFolder = [&]
    {
        settingsFolder.deleteRecursively();
        return settingsFolder.getParentDirectory().createDirectory().wasOk() &&
               settingsFolder.replaceWithText("in the way");
    };
    // The box opens while the editor closes; whatever opened is closed again.
    const auto closingShowsTheFailure = [&]
    {
        auto editor = openWindow();
        editor.reset();
        const auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
        const bool shown = alert != nullptr && alert->getName() == "Settings not saved";
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        widgettest::pumpMessages(30);
        return shown;
    };

    ASSERT_TRUE(breakSettingsFolder());
    EXPECT_TRUE(closingShowsTheFailure());
    EXPECT_FALSE(closingShowsTheFailure()) << "the same failure again";
    EXPECT_FALSE(closingShowsTheFailure()) << "the same failure again";

    ASSERT_TRUE(settingsFolder.deleteFile());
    EXPECT_FALSE(closingShowsTheFailure()) << "written";
    ASSERT_TRUE(breakSettingsFolder());
    EXPECT_TRUE(closingShowsTheFailure()) << "failing again after a success is news";
}

TEST_F(EditorOnScreen, OpensAndClosesManyTimesWhileAudioAndAutomationRun)
{
    constexpr int blockSize = 256;
    processor.setPlayConfigDetails(2, 2, 48000.0, blockSize);
    processor.prepareToPlay(48000.0, blockSize);

    std::atomic<bool> running{true};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, blockSize);
            juce::MidiBuffer midi;
            while (running)
            {
                buffer.clear();
                buffer.setSample(0, 0, 0.5f);
                processor.processBlock(buffer, midi);
            }
        });
    std::thread automation(
        [&]
        {
            juce::Random random(7);
            while (running)
            {
                parameter(random.nextInt(FondrelCavindelAudioProcessor::numParameters))
                    .setValueNotifyingHost(random.nextFloat());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });

    const juce::Point<int> sizes[] = {{375, 460}, {530, 650}, {795, 975}, {1060, 1300}};
    for (int cycle = 0; cycle < 12; ++cycle)
    {
        auto editor = openWindow();
        editor->setSize(sizes[cycle % 4].x, sizes[cycle % 4].y);
        widgettest::pumpMessages(60); // the refresh timer runs meanwhile
        EXPECT_FLOAT_EQ(processor.guiScale_.load(), static_cast<float>(sizes[cycle % 4].x) / 530.0f);
    }

    running = false;
    automation.join();
    audio.join();

    // Once the automation has stopped, one refresh shows the parameters as they are.
    auto editor = openWindow();
    editor->timerCallback();
    EXPECT_NEAR(editor->depthKnob_->getValue(), parameter(kDepth).getValue(), 1.0e-5);
    EXPECT_NEAR(editor->mixKnob_->getValue(), parameter(kMix).getValue(), 1.0e-5);
    EXPECT_EQ(editor->onSwitch_->getToggleState(), parameter(kOnBypass).getValue() >= 0.5f);
    editor.reset();
    processor.releaseResources();
}
} // namespace
