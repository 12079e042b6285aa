// The device selector in a real window on the test program's own X server: on the machine's
// own device types, and on a fake type for what needs a window (the error alert, mouse clicks
// on the tick boxes, the input meter).
#include "DeviceSelectorFakeDevices.h"
#include "DeviceSelectorScratchHome.h"
#include "WidgetTestSupport.h"
#include "common/WaitFor.h"

#include "ui/kit/AudioDeviceSelectorComponent.h"
#include "ui/kit/AudioDeviceSettingsPanel.h"
#include "ui/kit/ChannelSelectorListBox.h"
#include "ui/kit/LookAndFeel.h"
#include "ui/kit/SimpleDeviceManagerInputLevelMeter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using Zemvia::AudioDeviceSelectorComponent;
using Zemvia::AudioDeviceSettingsPanel;
using ChannelList = AudioDeviceSettingsPanel::ChannelSelectorListBox;

// Searches only direct children and returns the first of type T that passes matches. The default
// matcher accepts any. Returns null when none fits.
template <typename T>
T* findChild(
    juce::Component& parent, const std::function<bool(T&)>& matches = [](T&) { return true; })
{
    for (auto* child : parent.getChildren())
        if (auto* t = dynamic_cast<T*>(child); t != nullptr && matches(*t))
            return t;
    return nullptr;
}

// Finds a direct child label by exact text and returns what is attached to it as T. Returns null
// when there is no such label, nothing attached, or a different type.
template <typename T>
T* labelled(juce::Component& parent, const juce::String& text)
{
    auto* label = findChild<juce::Label>(parent, [&](juce::Label& l) { return l.getText() == text; });
    return label != nullptr ? dynamic_cast<T*>(label->getAttachedComponent()) : nullptr;
}

// Records the alerts the framework is asked to make.
class AlertRecorder : public Zemvia::LookAndFeel
{
public:
    // Records, then still builds the real alert, so it goes modal and tests can wait for it.
    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                         int numButtons, juce::Component* associatedComponent) override
    {
        titles.add(title);
        messages.add(message);
        icons.push_back(iconType);
        return Zemvia::LookAndFeel::createAlertWindow(title, message, button1, button2, button3, iconType,
                                                      numButtons, associatedComponent);
    }

    // One entry per alert in each of the three, in the order the alerts were asked for.
    juce::StringArray titles, messages;
    std::vector<juce::MessageBoxIconType> icons;
};

class DeviceSelectorOnScreen : public widgettest::OnScreenTest
{
protected:
    // Closes any alert and lets it finish, then destroys the selector while the window is still on
    // the desktop. The default look is cleared before the recorder, which one test makes the
    // default, is destroyed.
    ~DeviceSelectorOnScreen() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        widgettest::pumpMessages(20);
        selector.reset();
        window.removeFromDesktop();
        window.setLookAndFeel(nullptr);
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        // Later tests of the program open menus where the pointer is.
        if (pointerBefore)
            juce::Desktop::setMousePosition(*pointerBefore);
    }

    // The midi flag turns on both the MIDI input list and the MIDI output box. The window must be
    // on the desktop before click can get its peer.
    void show(int maxInputs, int maxOutputs, bool midi)
    {
        selector = std::make_unique<AudioDeviceSelectorComponent>(manager, 0, maxInputs, 0, maxOutputs, midi,
                                                                  midi, false, false);
        window.setLookAndFeel(&lookAndFeel);
        window.setBounds(0, 0, 600, 700);
        selector->setBounds(0, 0, 600, 700);
        window.addAndMakeVisible(*selector);
        window.addToDesktop(0);
        window.setVisible(true);
        widgettest::pumpMessages(50);
    }

    // Returns null if the selector has no settings panel among its direct children.
    AudioDeviceSettingsPanel* panel() { return findChild<AudioDeviceSettingsPanel>(*selector); }

    // Moves the pointer there, presses and releases the left button, as the window receives it.
    void click(juce::Component& target, juce::Point<int> at)
    {
        // Null unless show has put the window on the desktop.
        auto* peer = window.getPeer();
        // Only the first click records the pointer, so the destructor restores the position from
        // before any test click.
        if (!pointerBefore)
            pointerBefore = juce::Desktop::getMousePosition();
        // The peer wants window coordinates. The real pointer is moved to the same spot so
        // position queries agree with the events.
        const auto position = window.getLocalPoint(&target, at).toFloat();
        juce::Desktop::setMousePosition(window.localPointToGlobal(position).roundToInt());
        // A move with no button, a press, then a release, each 100 ms after the last on the
        // fixture's clock, so timestamps keep rising across clicks.
        for (const bool pressed : {false, true, false})
        {
            time_ += 100;
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position,
                                   pressed ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier)
                                           : juce::ModifierKeys(),
                                   1.0f, 0.0f, time_);
        }
        widgettest::pumpMessages(30);
    }

    DeviceSelectorScratchHome home;
    juce::AudioDeviceManager manager;
    AlertRecorder recorder;
    Zemvia::LookAndFeel lookAndFeel;
    juce::Component window;
    std::unique_ptr<AudioDeviceSelectorComponent> selector;

private:
    // Starts at the wall clock and only grows, one step per synthesized event.
    juce::int64 time_ = juce::Time::currentTimeMillis();
    std::optional<juce::Point<int>> pointerBefore;
};

// A description with only the name set; everything else keeps its default.
fakedevices::Description device(const char* name)
{
    fakedevices::Description description;
    description.name = name;
    return description;
}

TEST_F(DeviceSelectorOnScreen, TheMachinesOwnDeviceTypesSurviveResizingAndTeardown)
{
    // These are the machine's own types, so what opens differs by machine and is printed for the
    // log.
    manager.initialise(2, 2, nullptr, true);
    show(2, 2, true);

    juce::StringArray typeNames;
    for (auto* type : manager.getAvailableDeviceTypes())
        typeNames.add(type->getTypeName());
    std::cout << "device types: " << typeNames.joinIntoString(", ") << "; open: "
              << (manager.getCurrentAudioDevice() != nullptr ? manager.getCurrentAudioDevice()->getName()
                                                             : "none")
              << std::endl;

    // Nine layouts: three widths with three row heights each. None may push a child past the right
    // edge or paint nothing.
    for (const int width : {600, 320, 900})
        for (const int itemHeight : {24, 16, 40})
        {
            SCOPED_TRACE(juce::String(width) + " wide, rows of " + juce::String(itemHeight));
            selector->setItemHeight(itemHeight);
            selector->setSize(width, 700);
            widgettest::pumpMessages(20);
            EXPECT_EQ(selector->getWidth(), width);
            EXPECT_GT(selector->getHeight(), 15);
            for (auto* child : selector->getChildren())
                EXPECT_LE(child->getRight(), width) << child->getName();
            EXPECT_GT(PaintedPixels::countDrawn(PaintedPixels::paint(*selector)), 0);
        }

    // A second and more of the selector looking for devices that came or went.
    widgettest::pumpMessages(1200);
    // A type box exists only when the machine offers more than one type.
    EXPECT_EQ(labelled<juce::ComboBox>(*selector, "Audio device type") != nullptr,
              manager.getAvailableDeviceTypes().size() > 1);
    EXPECT_NE(selector->getMidiInputList(), nullptr);

    // Destroyed inside the test while the manager is still open, with messages pumped afterwards.
    selector.reset();
    widgettest::pumpMessages(20);
}

TEST_F(DeviceSelectorOnScreen, ADeviceThatFailsToOpenShowsTheManagersError)
{
    // The selector's alert is built through the default look, so the recorder sees it.
    juce::LookAndFeel::setDefaultLookAndFeel(&recorder);

    auto broken = device("Fake Broken");
    broken.failsToOpen = true;
    manager.addAudioDeviceType(
        std::make_unique<fakedevices::Type>("Fake", std::vector{device("Fake A"), broken}));
    manager.initialise(2, 2, nullptr, true);
    show(2, 2, false);

    auto* output = labelled<juce::ComboBox>(*panel(), "Output");
    ASSERT_NE(output, nullptr);
    // Id 2 is the second listed device, the broken one.
    output->setSelectedId(2, juce::sendNotificationSync);

    // Waits until the alert actually appears as a modal component.
    ASSERT_TRUE(testwait::waitFor(
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    ASSERT_EQ(recorder.titles.size(), 1);
    EXPECT_EQ(recorder.titles[0], "Error when trying to open audio device!");
    EXPECT_EQ(recorder.messages[0], fakedevices::openFailure);
    EXPECT_EQ(recorder.icons.front(), juce::MessageBoxIconType::WarningIcon);
    widgettest::pumpMessages(30);

    // The boxes show what the manager really has open: nothing.
    EXPECT_EQ(manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ(output->getText(), "<< none >>");
    // With no device open, the panel has no rate box at all.
    EXPECT_EQ(labelled<juce::ComboBox>(*panel(), "Sample rate"), nullptr);

    // Back to a device that works.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    output->setSelectedId(1, juce::sendNotificationSync);
    widgettest::pumpMessages(30);
    EXPECT_NE(manager.getCurrentAudioDevice(), nullptr);
    // Opening a device that works adds no alert.
    EXPECT_EQ(recorder.titles.size(), 1);
    EXPECT_NE(labelled<juce::ComboBox>(*panel(), "Sample rate"), nullptr);
}

TEST_F(DeviceSelectorOnScreen, AClickOnTheTickBoxTogglesAChannelAClickOnItsNameOnlySelectsIt)
{
    auto description = device("Fake A");
    description.numOutputs = 4;
    manager.addAudioDeviceType(std::make_unique<fakedevices::Type>("Fake", std::vector{description}));
    manager.initialise(0, 4, nullptr, true);
    show(0, 4, false);

    auto* list = labelled<ChannelList>(*panel(), "Output Channels");
    ASSERT_NE(list, nullptr);
    // Row 2's bounds, relative to the list's top left.
    const auto row = list->getRowPosition(2, true);
    const auto outputs = [&] { return manager.getAudioDeviceSetup().outputChannels.toString(2); };
    // With a maximum of 4 and four outputs, all four start on.
    ASSERT_EQ(outputs(), "1111");

    // The tick box is taken as the first row-height of the row. A point 40 pixels past it lands on
    // the name, which selects the row without toggling.
    click(*list, {row.getX() + list->getRowHeight() + 40, row.getCentreY()});
    EXPECT_EQ(list->getSelectedRow(), 2);
    EXPECT_EQ(outputs(), "1111");

    // Half a row-height in lands on the tick box. Turning off channel 2 turns binary 1111 into
    // 1011.
    click(*list, {row.getX() + list->getRowHeight() / 2, row.getCentreY()});
    EXPECT_EQ(outputs(), "1011");
    EXPECT_EQ(manager.getCurrentAudioDevice()->getActiveOutputChannels().toString(2), "1011");
}

TEST_F(DeviceSelectorOnScreen, TheInputMeterFollowsTheInputWhileShowing)
{
    manager.addAudioDeviceType(std::make_unique<fakedevices::Type>("Fake", std::vector{device("Fake A")}));
    manager.initialise(2, 2, nullptr, true);
    show(2, 2, false);

    auto* meter = findChild<Zemvia::SimpleDeviceManagerInputLevelMeter>(*panel());
    ASSERT_NE(meter, nullptr);
    auto* device = dynamic_cast<fakedevices::Device*>(manager.getCurrentAudioDevice());
    ASSERT_NE(device, nullptr);
    // The meter as painted before any input arrives.
    const auto silent = PaintedPixels::paint(*meter);

    ASSERT_TRUE(testwait::waitFor(
        [&]
        {
            // Each try feeds one block at 0.5 and runs the message loop for 20 ms, until the meter
            // reads above 0.1.
            device->feedInput(0.5f);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
            return meter->getLevel() > 0.1f;
        }));
    const auto loud = PaintedPixels::paint(*meter);
    int changed = 0;
    for (int y = 0; y < loud.getHeight(); ++y)
        for (int x = 0; x < loud.getWidth(); ++x)
            changed += loud.getPixelAt(x, y) != silent.getPixelAt(x, y) ? 1 : 0;
    // More changed pixels than the meter is wide, so the change is not a single stray line.
    EXPECT_GT(changed, loud.getWidth());

    // Hidden, it reads nothing.
    selector->setVisible(false);
    // After time to settle while hidden, the level must be exactly zero.
    widgettest::pumpMessages(120);
    EXPECT_EQ(meter->getLevel(), 0.0f);
}
} // namespace
