// The device selector's tick lists on a device type the test controls: channel rows and pairs,
// toggling within the limits, MIDI inputs that come and go, and the MIDI output box. Nothing
// here needs a display.
#include "DeviceSelectorPanelFixture.h"

#include <initializer_list>

namespace
{
using namespace deviceselectortest;

// A named subclass gives these tests their own suite name on the shared fixture.
class DeviceSelectorLists : public DeviceSelectorPanel
{
};

TEST_F(DeviceSelectorLists, ChannelListsAppearOnlyWithMoreChannelsThanTheMinimum)
{
    struct Case
    {
        int numOutputs, minOut, maxOut;
        bool shown;
        int rows;
    };
    // Each case gives the device's output count, the minimum and maximum outputs, whether the list
    // should exist, and how many rows. Two outputs with a minimum of 2, a maximum of 0, or a
    // device with no outputs all show no list. Seventy outputs show seventy rows.
    for (const auto& c : std::initializer_list<Case>{{2, 0, 2, true, 2},
                                                     {2, 2, 2, false, 0},
                                                     {2, 0, 0, false, 0},
                                                     {0, 0, 2, false, 0},
                                                     {70, 0, 70, true, 70}})
    {
        SCOPED_TRACE(juce::String(c.numOutputs) + " outputs, " + juce::String(c.minOut) + " to " +
                     juce::String(c.maxOut));
        // Each case builds its own manager and type, so earlier cases leave no open device behind.
        juce::AudioDeviceManager ownManager;
        auto description = device("Fake A");
        description.numOutputs = c.numOutputs;
        ownManager.addAudioDeviceType(std::make_unique<fakedevices::Type>("Fake", std::vector{description}));
        // The manager is asked for at least one output even when the selector allows none.
        ownManager.initialise(0, juce::jmax(1, c.maxOut), nullptr, true);
        AudioDeviceSelectorComponent s(ownManager, 0, 0, c.minOut, c.maxOut, false, false, false, false);
        s.setSize(500, 400);
        auto* p = childrenOfType<AudioDeviceSettingsPanel>(s).front();

        auto* list = labelled<ChannelList>("Output Channels", p);
        EXPECT_EQ(list != nullptr, c.shown);
        if (list != nullptr)
        {
            EXPECT_EQ(list->getItems().size(), c.rows);
            // Never taller than a hundred pixels of rows, however many channels.
            EXPECT_LE(list->getHeight(), 4 * 22 + 2);
            // Painting is done only to run the drawing of every row. The image is not checked.
            PaintedPixels::paint(*list);
        }
    }
}

TEST_F(DeviceSelectorLists, StereoPairRowsNameBothChannels)
{
    // Eight outputs in stereo pairs must give four rows, each naming both channels with the
    // device's own prefix.
    auto description = device("Fake A");
    description.numOutputs = 8;
    description.outputChannelPrefix = "Out ";
    addType("Fake", {description});
    Limits limits;
    limits.maxOut = 8;
    limits.stereoPairs = true;
    makeSelector(limits);

    auto* list = labelled<ChannelList>("Output Channels");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems(), (juce::StringArray{"Out 1 + 2", "Out 3 + 4", "Out 5 + 6", "Out 7 + 8"}));
}

TEST_F(DeviceSelectorLists, ReturnOnAChannelRowTogglesItWithinTheLimits)
{
    auto description = device("Fake A");
    description.numOutputs = 4;
    addType("Fake", {description});
    Limits limits;
    limits.minOut = 1;
    limits.maxOut = 2;
    makeSelector(limits);
    auto* list = labelled<ChannelList>("Output Channels");
    ASSERT_NE(list, nullptr);

    // Selects a row, presses Return, pumps so the manager's change reaches the panel, then returns
    // the output mask in binary, highest channel leftmost.
    const auto pressReturnOn = [&](int row)
    {
        list->selectRow(row);
        list->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        pump();
        return manager.getAudioDeviceSetup().outputChannels.toString(2);
    };
    // "11" means channels 0 and 1 are on out of four, which is the maximum of 2.
    EXPECT_EQ(manager.getAudioDeviceSetup().outputChannels.toString(2), "11");
    // At the maximum, turning on channel 3 turns off channel 0, so binary 1010 leaves channels 1
    // and 3.
    EXPECT_EQ(pressReturnOn(3), "1010") << "at the maximum the lowest channel below goes off";
    EXPECT_EQ(pressReturnOn(1), "1000");
    // Channel 3 is the only one left and the minimum is 1, so the press changes nothing.
    EXPECT_EQ(pressReturnOn(3), "1000") << "the last channel stays on at the minimum";
    // The device itself was reopened with the mask, not just the stored setup.
    EXPECT_EQ(currentDevice()->getActiveOutputChannels().toString(2), "1000");
}

TEST_F(DeviceSelectorLists, AnEmptyMidiInputListSaysSoInGreyInItsUpperHalf)
{
    addType("Fake", {device("Fake A")});
    Limits limits;
    limits.midiInputs = true;
    makeSelector(limits);
    auto* list = dynamic_cast<MidiList*>(selector->getMidiInputList());
    ASSERT_NE(list, nullptr);
    // An empty item list makes the list paint its empty-state text.
    list->setItems({});

    const auto image = PaintedPixels::paint(*list);
    // Three pixels above the bottom, in the middle, is taken as background, where no text may
    // fall.
    const auto background = image.getPixelAt(image.getWidth() / 2, image.getHeight() - 3);
    const auto isText = [&](juce::Colour c) { return c != background; };
    // Inside the outline: the upper and the lower half.
    const int half = image.getHeight() / 2;
    // Both halves are cut one pixel inside the outline so its stroke is not counted as text.
    const auto upper = image.getClippedImage({1, 1, image.getWidth() - 2, half - 1});
    const auto lower = image.getClippedImage({1, half, image.getWidth() - 2, image.getHeight() - half - 1});
    EXPECT_GT(PaintedPixels::count(upper, isText), 100);
    // Some of the text must be within 12 of plain grey.
    EXPECT_GT(PaintedPixels::count(upper, [](juce::Colour c)
                                   { return PaintedPixels::near(c, juce::Colours::grey, 12); }),
              0);
    EXPECT_EQ(PaintedPixels::count(lower, isText), 0);
}

TEST_F(DeviceSelectorLists, MidiInputsThatComeAndGoNeverLeaveAStaleRow)
{
    addType("Fake", {device("Fake A")});
    Limits limits;
    limits.midiInputs = true;
    makeSelector(limits);
    auto* list = dynamic_cast<MidiList*>(selector->getMidiInputList());
    ASSERT_NE(list, nullptr);
    // Eight rows tall, so the painted image also covers rows with no item.
    list->setSize(300, 8 * list->getRowHeight());

    list->setItems({juce::MidiDeviceInfo("Keys", "fake-keys"), juce::MidiDeviceInfo("Pads", "fake-pads")});
    list->selectRow(1);
    // Counts pixels brighter than 0.7. If the removed row still painted, the count would not drop.
    const auto brightPixels = [&]
    {
        return PaintedPixels::count(PaintedPixels::paint(*list),
                                    [](juce::Colour c) { return c.getBrightness() > 0.7f; });
    };
    const auto withTwo = brightPixels();

    // The pads are unplugged while their row is selected.
    list->setItems({juce::MidiDeviceInfo("Keys", "fake-keys")});
    EXPECT_LT(brightPixels(), withTwo);
    // Return on a selected row that no longer exists must not reach any device.
    list->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));

    // An input that cannot be opened any more stays off.
    list->selectRow(0);
    // "fake-keys" is an identifier the manager cannot open, so toggling that row on must leave it
    // disabled.
    list->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_FALSE(manager.isMidiInputDeviceEnabled("fake-keys"));
}

TEST_F(DeviceSelectorLists, TheMidiOutputBoxOffersNoneFirst)
{
    addType("Fake", {device("Fake A")});
    Limits limits;
    limits.midiOutput = true;
    auto& s = makeSelector(limits);
    auto* box = labelled<juce::ComboBox>("MIDI Output", &s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getItemText(0), "<< none >>");
    // "<< none >>" comes first, then one item per MIDI output the machine really has, so the count
    // changes from machine to machine.
    EXPECT_EQ(box->getNumItems(), 1 + juce::MidiOutput::getAvailableDevices().size());

    // Choosing id -1 must clear the manager's default MIDI output.
    box->setSelectedId(-1, juce::sendNotificationSync);
    EXPECT_TRUE(manager.getDefaultMidiOutputIdentifier().isEmpty());
    // The selector keeps at least 24 pixels below the box.
    EXPECT_GE(s.getHeight(), box->getBottom() + 24);
}
} // namespace
