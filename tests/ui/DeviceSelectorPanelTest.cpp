// The device selector on a device type the test controls: what the device, rate and buffer
// boxes and the device buttons show for the devices there are, and what they do when devices
// fail, lack a rate or size, appear or vanish. Nothing here needs a display.
#include "DeviceSelectorPanelFixture.h"

namespace
{
using namespace deviceselectortest;

// With one type there is no type box. The panel sits at y 15, is as wide as the selector, and fits
// inside it.
TEST_F(DeviceSelectorPanel, OneTypeHasNoTypeBoxAndThePanelStartsAt15)
{
    addType("Fake", {device("Fake A")});
    auto& s = makeSelector();

    EXPECT_EQ(labelled<juce::ComboBox>("Audio device type", &s), nullptr);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->getY(), 15);
    EXPECT_EQ(panel()->getWidth(), s.getWidth());
    EXPECT_GE(s.getHeight(), panel()->getBottom());
}

TEST_F(DeviceSelectorPanel, TwoTypesAreChosenInATypeBoxAboveThePanel)
{
    addType("Fake", {device("Fake A")});
    addType("Other", {device("Other A")});
    auto& s = makeSelector();

    auto* typeBox = labelled<juce::ComboBox>("Audio device type", &s);
    ASSERT_NE(typeBox, nullptr);
    EXPECT_EQ(itemTexts(*typeBox), (juce::StringArray{"Fake", "Other"}));
    EXPECT_EQ(typeBox->getText(), "Fake");
    // 15 + 24 + 3 * 6 is 57, so the type box row moves the panel 42 pixels below the one-type
    // position.
    EXPECT_EQ(panel()->getY(), 15 + 24 + 3 * 6);
}

TEST_F(DeviceSelectorPanel, DeviceBoxesListTheTypesDevicesAndShowTheOpenOne)
{
    addType("Fake", {device("Fake A"), device("Fake B")});
    makeSelector();

    auto* output = labelled<juce::ComboBox>("Output");
    auto* input = labelled<juce::ComboBox>("Input");
    ASSERT_NE(output, nullptr);
    ASSERT_NE(input, nullptr);
    // Devices in the type's order, then "<< none >>" last.
    EXPECT_EQ(itemTexts(*output), (juce::StringArray{"Fake A", "Fake B", "<< none >>"}));
    EXPECT_EQ(output->getText(), "Fake A");
    // The one device opened for both directions, so both boxes name it.
    EXPECT_EQ(input->getText(), "Fake A");
    // The TEST button is enabled while a device is open.
    EXPECT_TRUE(button("TEST")->isEnabled());

    // Ids follow list order from 1, so id 2 is "Fake B". The change reaches the manager
    // synchronously.
    output->setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(manager.getAudioDeviceSetup().outputDeviceName, "Fake B");
    EXPECT_EQ(output->getText(), "Fake B");
}

TEST_F(DeviceSelectorPanel, ATypeWithoutSeparateInputsHasOneDeviceBox)
{
    // Without separate inputs and outputs, one "Device" box stands in for both.
    addType("Fake", {device("Fake A")}, false);
    makeSelector();

    EXPECT_NE(labelled<juce::ComboBox>("Device"), nullptr);
    EXPECT_EQ(labelled<juce::ComboBox>("Output"), nullptr);
    EXPECT_EQ(labelled<juce::ComboBox>("Input"), nullptr);
}

TEST_F(DeviceSelectorPanel, RatesAndSizesAreListedAndTheCurrentOnesShown)
{
    auto description = device("Fake A");
    description.rates = {44100.0, 48000.0, 96000.0};
    description.sizes = {128, 256, 512};
    addType("Fake", {description});
    makeSelector();
    // Builds a setup from the current one with 48 kHz and 256 samples. An empty error string means
    // the device took it.
    ASSERT_EQ(manager.setAudioDeviceSetup(
                  [&]
                  {
                      auto setup = manager.getAudioDeviceSetup();
                      setup.sampleRate = 48000.0;
                      setup.bufferSize = 256;
                      return setup;
                  }(),
                  true),
              "");
    // The panel learns of the change only through the manager's change message on the loop.
    pump();

    auto* rates = labelled<juce::ComboBox>("Sample rate");
    auto* sizes = labelled<juce::ComboBox>("Audio buffer size");
    ASSERT_NE(rates, nullptr);
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(itemTexts(*rates), (juce::StringArray{"44100 Hz", "48000 Hz", "96000 Hz"}));
    EXPECT_EQ(rates->getText(), "48000 Hz");
    // Each size shows its time at the current rate. 256 / 48000 is 5.33 ms, shown as "5.3 ms"; 128
    // gives 2.7 and 512 gives 10.7.
    EXPECT_EQ(itemTexts(*sizes),
              (juce::StringArray{"128 samples (2.7 ms)", "256 samples (5.3 ms)", "512 samples (10.7 ms)"}));
    EXPECT_EQ(sizes->getText(), "256 samples (5.3 ms)");

    // Item ids are the values themselves, so 96000 picks 96 kHz and 512 picks 512 samples.
    rates->setSelectedId(96000, juce::sendNotificationSync);
    EXPECT_EQ(currentDevice()->getCurrentSampleRate(), 96000.0);
    sizes->setSelectedId(512, juce::sendNotificationSync);
    EXPECT_EQ(currentDevice()->getCurrentBufferSizeSamples(), 512);
}

TEST_F(DeviceSelectorPanel, ARateOrSizeTheDeviceDoesNotListIsStillShown)
{
    struct Case
    {
        const char* what;
        juce::Array<double> rates;
        juce::Array<int> sizes;
        double reportedRate;
        int reportedSize;
        const char* rateText;
        const char* sizeText;
    };
    // Unlisted: 300 samples at 47000 Hz is 6.38 ms, shown as "6.4 ms". A reported rate of 0 shows
    // "0 Hz", and its size is timed at 48 kHz: 256 gives 5.3. Nothing listed: 64 at 44100 is 1.45
    // ms, shown as "1.5 ms". The last case lists zero, negative, fractional and repeated entries.
    const Case cases[] = {
        {"unlisted", {44100.0, 48000.0}, {256, 512}, 47000.0, 300, "47000 Hz", "300 samples (6.4 ms)"},
        {"no rate read: times at 48 kHz", {44100.0}, {256}, 0.0, 256, "0 Hz", "256 samples (5.3 ms)"},
        {"nothing listed", {}, {}, 44100.0, 64, "44100 Hz", "64 samples (1.5 ms)"},
        {"unusable entries",
         {0.0, -1.0, 44100.0, 44100.2},
         {0, -64, 64, 64},
         44100.0,
         64,
         "44100 Hz",
         "64 samples (1.5 ms)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh manager per case, so no earlier device stays open.
        juce::AudioDeviceManager ownManager;
        auto description = device("Fake A");
        description.rates = c.rates;
        description.sizes = c.sizes;
        description.reportedRate = c.reportedRate;
        description.reportedSize = c.reportedSize;
        ownManager.addAudioDeviceType(std::make_unique<fakedevices::Type>("Fake", std::vector{description}));
        ownManager.initialise(2, 2, nullptr, true);
        AudioDeviceSelectorComponent s(ownManager, 0, 2, 0, 2, false, false, false, false);
        s.setSize(500, 400);
        auto* p = childrenOfType<AudioDeviceSettingsPanel>(s).front();

        auto* rates = labelled<juce::ComboBox>("Sample rate", p);
        auto* sizes = labelled<juce::ComboBox>("Audio buffer size", p);
        ASSERT_NE(rates, nullptr);
        ASSERT_NE(sizes, nullptr);
        EXPECT_EQ(rates->getText(), c.rateText);
        EXPECT_EQ(sizes->getText(), c.sizeText);
        // JUCE combo boxes reserve id 0 for no selection, so every listed id must be positive.
        for (auto* box : {rates, sizes})
            for (int i = 0; i < box->getNumItems(); ++i)
                EXPECT_GT(box->getItemId(i), 0);
        // In every case the rate box keeps at most two items, whatever the device listed.
        EXPECT_LE(rates->getNumItems(), 2);
    }
}

TEST_F(DeviceSelectorPanel, WithoutADeviceOnlyTheDeviceBoxesRemainShowingNone)
{
    struct Case
    {
        const char* what;
        std::vector<fakedevices::Description> devices;
    };
    auto failing = device("Fake Broken");
    failing.failsToOpen = true;
    // Both cases leave the manager with no device: nothing to open, or an open that fails.
    const Case cases[] = {{"a type with no devices", {}}, {"a device that fails to open", {failing}}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::AudioDeviceManager ownManager;
        ownManager.addAudioDeviceType(std::make_unique<fakedevices::Type>("Fake", c.devices));
        ownManager.initialise(2, 2, nullptr, true);
        // A precondition for the rest: no device may be open.
        ASSERT_EQ(ownManager.getCurrentAudioDevice(), nullptr);

        AudioDeviceSelectorComponent s(ownManager, 0, 2, 0, 2, false, false, false, false);
        s.setSize(500, 400);
        const auto panels = childrenOfType<AudioDeviceSettingsPanel>(s);
        ASSERT_EQ(panels.size(), 1u);
        auto* p = panels.front();

        for (const auto* name : {"Output", "Input"})
        {
            auto* box = labelled<juce::ComboBox>(name, p);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->getText(), "<< none >>");
            // Nothing is selected; id -1 still shows the "<< none >>" text.
            EXPECT_EQ(box->getSelectedId(), -1);
        }
        EXPECT_TRUE(childrenOfType<ChannelList>(*p).empty());
        EXPECT_EQ(labelled<juce::ComboBox>("Sample rate", p), nullptr);
        EXPECT_EQ(labelled<juce::ComboBox>("Audio buffer size", p), nullptr);
        // A TEST button may remain, but never enabled.
        for (auto* b : childrenOfType<juce::TextButton>(*p))
            EXPECT_FALSE(b->getButtonText() == "TEST" && b->isEnabled());
        // The panel keeps some height even with only the device boxes.
        EXPECT_GT(p->getHeight(), 0);
    }
}

TEST_F(DeviceSelectorPanel, DevicesThatAppearOrVanishShowUpInTheBoxes)
{
    // Starts with no devices; the reference is kept so the test can plug devices in later.
    auto& type = addType("Fake", {});
    makeSelector();
    // The panel is made again when the manager settles on a type: the box is looked up each time.
    const auto outputBox = [&] { return labelled<juce::ComboBox>("Output"); };
    ASSERT_NE(outputBox(), nullptr);
    EXPECT_EQ(itemTexts(*outputBox()), (juce::StringArray{"<< none >>"}));

    // setDevices notifies at once. The pump lets the manager's change message rebuild the panel.
    type.setDevices({device("Fake A"), device("Fake B")});
    pump();
    ASSERT_NE(outputBox(), nullptr);
    EXPECT_EQ(itemTexts(*outputBox()), (juce::StringArray{"Fake A", "Fake B", "<< none >>"}));

    outputBox()->setSelectedId(2, juce::sendNotificationSync);
    pump();
    ASSERT_NE(currentDevice(), nullptr);
    EXPECT_EQ(currentDevice()->getName(), "Fake B");
    ASSERT_NE(outputBox(), nullptr);
    EXPECT_EQ(outputBox()->getText(), "Fake B");
    EXPECT_NE(labelled<juce::ComboBox>("Sample rate"), nullptr);

    // The open device is unplugged: the manager falls back on what is left.
    type.setDevices({device("Fake A")});
    pump();
    ASSERT_NE(outputBox(), nullptr);
    EXPECT_EQ(itemTexts(*outputBox()), (juce::StringArray{"Fake A", "<< none >>"}));
    // Which device the manager falls back on is not fixed here. The box must match whatever is
    // open, or show none.
    const auto open = currentDevice() != nullptr ? currentDevice()->getName() : juce::String("<< none >>");
    EXPECT_EQ(outputBox()->getText(), open);

    type.setDevices({});
    pump();
    // With every device gone, nothing stays open and the rate box disappears.
    EXPECT_EQ(manager.getCurrentAudioDevice(), nullptr);
    ASSERT_NE(outputBox(), nullptr);
    EXPECT_EQ(outputBox()->getText(), "<< none >>");
    EXPECT_EQ(labelled<juce::ComboBox>("Sample rate"), nullptr);
}

TEST_F(DeviceSelectorPanel, ControlPanelAndResetButtonsOnlyForDevicesWithAControlPanel)
{
    auto plain = device("Fake A");
    auto withPanel = device("Fake B");
    withPanel.hasControlPanel = true;
    addType("Fake", {plain, withPanel});
    makeSelector();
    // The first device, which has no control panel, is opened first, so neither button exists yet.
    EXPECT_EQ(button("CONTROL PANEL"), nullptr);
    EXPECT_EQ(button("RESET DEVICE"), nullptr);

    labelled<juce::ComboBox>("Output")->setSelectedId(2, juce::sendNotificationSync);
    pump();
    ASSERT_NE(button("CONTROL PANEL"), nullptr);
    ASSERT_NE(button("RESET DEVICE"), nullptr);
    EXPECT_EQ(button("CONTROL PANEL")->getTooltip(), "Opens the device's own control panel");
    // The reset button sits 6 pixels right of the control panel button.
    EXPECT_EQ(button("RESET DEVICE")->getX(), button("CONTROL PANEL")->getRight() + 6);

    // Resetting must leave the same device open.
    button("RESET DEVICE")->triggerClick();
    pump();
    ASSERT_NE(currentDevice(), nullptr);
    EXPECT_EQ(currentDevice()->getName(), "Fake B");
}

TEST_F(DeviceSelectorPanel, AdvancedSettingsStayHiddenUntilTheButtonIsOn)
{
    auto description = device("Fake A");
    description.hasControlPanel = true;
    addType("Fake", {description});
    Limits limits;
    limits.advancedBehindButton = true;
    makeSelector(limits);

    auto* advanced = button("Show advanced settings...");
    ASSERT_NE(advanced, nullptr);
    auto* rates = labelled<juce::ComboBox>("Sample rate");
    ASSERT_NE(rates, nullptr);
    // The controls exist, but stay hidden until the button is on.
    EXPECT_FALSE(rates->isVisible());
    EXPECT_FALSE(labelled<juce::ComboBox>("Audio buffer size")->isVisible());
    EXPECT_FALSE(button("CONTROL PANEL")->isVisible());
    EXPECT_FALSE(button("RESET DEVICE")->isVisible());

    advanced->triggerClick();
    pump();
    EXPECT_EQ(advanced->getButtonText(), "Hide advanced settings...");
    EXPECT_TRUE(rates->isVisible());
    EXPECT_TRUE(button("CONTROL PANEL")->isVisible());

    // A second click hides them again and restores the button's first text.
    advanced->triggerClick();
    pump();
    EXPECT_EQ(advanced->getButtonText(), "Show advanced settings...");
    EXPECT_FALSE(rates->isVisible());
}

TEST_F(DeviceSelectorPanel, TheInputMeterIsAsWideAsTheTestButtonOrASixthOfTheRow)
{
    addType("Fake", {device("Fake A")});
    makeSelector();
    const auto meters = childrenOfType<Zemvia::SimpleDeviceManagerInputLevelMeter>(*panel());
    ASSERT_EQ(meters.size(), 1u);
    auto* test = button("TEST");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(meters.front()->getWidth(), test->getWidth());
    EXPECT_EQ(meters.front()->getRight(), test->getRight());
    // The meter's right edge is 6 pixels plus one button width past the Input box.
    EXPECT_EQ(meters.front()->getRight(),
              labelled<juce::ComboBox>("Input")->getRight() + 6 + test->getWidth());

    juce::AudioDeviceManager inputsOnly;
    inputsOnly.addAudioDeviceType(std::make_unique<fakedevices::Type>("Fake", std::vector{device("Fake A")}));
    // A manager with no outputs, so the panel has no Output box or TEST button to size the meter
    // by.
    inputsOnly.initialise(2, 0, nullptr, true);
    AudioDeviceSelectorComponent s(inputsOnly, 0, 2, 0, 0, false, false, false, false);
    s.setSize(500, 400);
    auto* p = childrenOfType<AudioDeviceSettingsPanel>(s).front();
    EXPECT_EQ(labelled<juce::ComboBox>("Output", p), nullptr);
    // The meter then takes a sixth of 300, which is 50 pixels.
    EXPECT_EQ(childrenOfType<Zemvia::SimpleDeviceManagerInputLevelMeter>(*p).front()->getWidth(), 300 / 6);
}
} // namespace
