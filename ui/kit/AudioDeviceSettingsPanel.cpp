/*
 * Builds and maintains the settings view for one audio device type on top of a shared device
 * manager. The constructor scans the type's devices and subscribes to the manager. Each change
 * message then runs refreshAll, which creates, updates or deletes every box, list and button to
 * match the current device, lays them out and fits the panel's height to its lowest child. User
 * edits go through applyDeviceChoice, which copies the manager's setup, changes one part and
 * applies it, so the change message that follows refreshes the view again. Layout happens only
 * inside an AudioDeviceSelectorComponent, whose item height sets every row and gap.
 */
#include "ui/kit/AudioDeviceSettingsPanel.h"

#include "ui/kit/AudioDeviceSelectorComponent.h"
#include "ui/kit/ChannelSelectorListBox.h"
#include "ui/kit/DeviceSelectorRules.h"
#include "ui/kit/SimpleDeviceManagerInputLevelMeter.h"

namespace Zemvia
{
namespace
{
// Gap left below the lowest child when refreshAll sizes the panel.
constexpr int bottomMargin = 4;

// Text of the last item in each device box, the item with id -1 that stands for no device.
juce::String noDeviceText()
{
    return "<< " + TRANS("none") + " >>";
}

// The true argument attaches the label on the owner's left, so it follows the owner when the owner
// moves; the caller keeps the returned label alive.
std::unique_ptr<juce::Label> makeLabel(const juce::String& text, juce::Component& owner,
                                       juce::Justification justification = juce::Justification::centredLeft)
{
    auto label = std::make_unique<juce::Label>(juce::String(), text);
    label->setJustificationType(justification);
    label->attachToComponent(&owner, true);
    return label;
}
} // namespace

AudioDeviceSettingsPanel::AudioDeviceSettingsPanel(juce::AudioIODeviceType& type,
                                                   const DeviceSetupDetails& setupDetails,
                                                   bool advancedOptionsBehindButton)
    : deviceType(type)
    , details(setupDetails)
{
    // With this button, the rate and buffer boxes and the device buttons stay hidden until it is
    // toggled on; without it they always show.
    if (advancedOptionsBehindButton)
    {
        advancedButton = std::make_unique<juce::TextButton>(TRANS("Show advanced settings..."));
        addAndMakeVisible(*advancedButton);
        // The toggle state is what resized reads to decide whether the advanced controls are
        // visible.
        advancedButton->setClickingTogglesState(true);
        advancedButton->onClick = [this] { toggleAdvancedSettings(); };
    }

    // Device names are only listed after a scan, so the scan runs before any refresh fills the
    // boxes.
    deviceType.scanForDevices();
    // From here on every change in the manager calls refreshAll, until the destructor removes the
    // listener.
    details.manager->addChangeListener(this);
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    details.manager->removeChangeListener(this);

    // The buttons outlive their look-and-feel, a member declared after them.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            button->setLookAndFeel(nullptr);
}

void AudioDeviceSettingsPanel::changeListenerCallback(juce::ChangeBroadcaster*)
{
    refreshAll();
}

void AudioDeviceSettingsPanel::refreshAll()
{
    // The control-panel and reset buttons depend only on whether the current device has a control
    // panel.
    refreshOutputDeviceBox();
    refreshInputDeviceBox();
    refreshControlPanelButton();
    refreshResetButton();

    // Channel lists and the rate and buffer boxes exist only while a device is open; with none
    // they are deleted and the device boxes show no selection.
    if (auto* device = details.manager->getCurrentAudioDevice())
    {
        refreshChannelLists(*device);
        refreshSampleRateBox(*device);
        refreshBufferSizeBox(*device);
    }
    else
    {
        removeDeviceControls();
    }

    // Children created during this refresh pick up the current look-and-feel here.
    for (auto* child : getChildren())
        child->sendLookAndFeelChange();

    // Layout runs first so every child's bottom is current; for example, a lowest bottom of 212
    // gives a height of 216.
    resized();

    int lowest = 0;
    for (auto* child : getChildren())
        lowest = juce::jmax(lowest, child->getBottom());
    setSize(getWidth(), lowest + bottomMargin);
}

void AudioDeviceSettingsPanel::removeDeviceControls()
{
    // Each label is deleted together with the box or list it is attached to.
    inputChannelList.reset();
    outputChannelList.reset();
    inputChannelLabel.reset();
    outputChannelLabel.reset();
    sampleRateLabel.reset();
    bufferSizeLabel.reset();
    sampleRateBox.reset();
    bufferSizeBox.reset();

    // The device boxes stay but show nothing selected, and no notification fires, so
    // applyDeviceChoice is not called.
    for (auto* box : {outputDeviceBox.get(), inputDeviceBox.get()})
        if (box != nullptr)
            box->setSelectedId(-1, juce::dontSendNotification);
}

// Each button made here draws with the panel's own look-and-feel and is already a visible child;
// the caller owns it.
std::unique_ptr<juce::TextButton> AudioDeviceSettingsPanel::makeButton(const juce::String& text,
                                                                       const juce::String& tooltip)
{
    auto button = std::make_unique<juce::TextButton>(text, tooltip);
    button->setLookAndFeel(&buttonLookAndFeel);
    addAndMakeVisible(*button);
    return button;
}

void AudioDeviceSettingsPanel::refreshOutputDeviceBox()
{
    const bool separate = deviceType.hasSeparateInputsAndOutputs();
    // A type with separate devices and no wanted outputs gets no output box. A combined type still
    // gets this box, labelled Device, because it also chooses the input.
    if (details.maxOutputChannels <= 0 && separate)
        return;

    if (outputDeviceBox == nullptr)
    {
        outputDeviceBox = std::make_unique<juce::ComboBox>();
        outputDeviceBox->onChange = [this] { applyDeviceChoice(Choice::outputDevice); };
        addAndMakeVisible(*outputDeviceBox);
        outputDeviceLabel = makeLabel(separate ? TRANS("Output") : TRANS("Device"), *outputDeviceBox);

        // The test tone needs outputs, so a combined device with no wanted output channels gets no
        // TEST button.
        if (details.maxOutputChannels > 0)
        {
            testButton = makeButton(TRANS("TEST"), TRANS("Plays a test tone"));
            testButton->onClick = [this] { details.manager->playTestSound(); };
        }
    }

    // Refilling clears the selection, then showCurrentDevice selects the open device; neither step
    // notifies, so no device change is triggered.
    fillDeviceBox(*outputDeviceBox, false);
    showCurrentDevice(outputDeviceBox.get(), false);
}

void AudioDeviceSettingsPanel::refreshInputDeviceBox()
{
    // Only types with separate input devices get an input box; on a combined type the output box
    // chooses both.
    if (details.maxInputChannels <= 0 || !deviceType.hasSeparateInputsAndOutputs())
        return;

    if (inputDeviceBox == nullptr)
    {
        inputDeviceBox = std::make_unique<juce::ComboBox>();
        inputDeviceBox->onChange = [this] { applyDeviceChoice(Choice::inputDevice); };
        addAndMakeVisible(*inputDeviceBox);
        inputDeviceLabel = makeLabel(TRANS("Input"), *inputDeviceBox);

        // The meter is made once, together with the input box, and resized expects it whenever
        // that box exists.
        inputLevelMeter = std::make_unique<SimpleDeviceManagerInputLevelMeter>(*details.manager);
        addAndMakeVisible(*inputLevelMeter);
    }

    fillDeviceBox(*inputDeviceBox, true);
    showCurrentDevice(inputDeviceBox.get(), true);
}

void AudioDeviceSettingsPanel::fillDeviceBox(juce::ComboBox& box, bool inputs)
{
    box.clear(juce::dontSendNotification);
    const auto names = deviceType.getDeviceNames(inputs);
    for (int i = 0; i < names.size(); ++i)
        box.addItem(names[i], i + 1);
    box.addItem(noDeviceText(), -1);
    box.setSelectedId(-1, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::showCurrentDevice(juce::ComboBox* box, bool input)
{
    if (box == nullptr)
        return;

    // An index of -1, meaning the current device is not found among this side's devices, selects
    // the none item; index 0 selects id 1.
    const int index = deviceType.getIndexOfDevice(details.manager->getCurrentAudioDevice(), input);
    box->setSelectedId(index < 0 ? -1 : index + 1, juce::dontSendNotification);

    // TEST is enabled only while an output device of this type is open.
    if (!input && testButton != nullptr)
        testButton->setEnabled(index >= 0);
}

bool AudioDeviceSettingsPanel::currentDeviceHasControlPanel() const
{
    auto* device = details.manager->getCurrentAudioDevice();
    return device != nullptr && device->hasControlPanel();
}

void AudioDeviceSettingsPanel::refreshControlPanelButton()
{
    // Rebuilt on every call, unlike the reset button, which is kept while it is still needed.
    controlPanelButton.reset();
    if (currentDeviceHasControlPanel())
    {
        controlPanelButton =
            makeButton(TRANS("CONTROL PANEL"), TRANS("Opens the device's own control panel"));
        controlPanelButton->onClick = [this] { openControlPanel(); };
    }
    resized();
}

void AudioDeviceSettingsPanel::refreshResetButton()
{
    if (!currentDeviceHasControlPanel())
    {
        resetButton.reset();
        return;
    }

    // Made once and kept while the device has a control panel; layout is redone only when the
    // button first appears.
    if (resetButton == nullptr)
    {
        resetButton = makeButton(TRANS("RESET DEVICE"),
                                 TRANS("Resets the audio interface - sometimes needed after changing a "
                                       "device's properties in its custom control panel"));
        resetButton->onClick = [this] { resetDevice(); };
        resized();
    }
}

void AudioDeviceSettingsPanel::refreshChannelLists(juce::AudioIODevice& device)
{
    using BoxType = ChannelSelectorListBox::ChannelBoxType;
    const auto refreshList = [this](std::unique_ptr<ChannelSelectorListBox>& list,
                                    std::unique_ptr<juce::Label>& label, bool wanted, BoxType type,
                                    const juce::String& emptyText, const juce::String& labelText)
    {
        // A list and its label are created and deleted together; a list already shown is only
        // refreshed.
        if (!wanted)
        {
            list.reset();
            label.reset();
            return;
        }
        if (list == nullptr)
        {
            list = std::make_unique<ChannelSelectorListBox>(details, type, emptyText);
            addAndMakeVisible(*list);
            label = makeLabel(labelText, *list, juce::Justification::centredRight);
        }
        list->refresh();
    };

    // The list is wanted only if outputs are allowed and the device has more channels than the
    // minimum; with a minimum of 2 and two channel names there is nothing to choose, so the list
    // goes.
    refreshList(outputChannelList, outputChannelLabel,
                details.maxOutputChannels > 0 &&
                    details.minOutputChannels < device.getOutputChannelNames().size(),
                BoxType::outputChannels, TRANS("(no audio output channels found)"), TRANS("Output Channels"));
    refreshList(inputChannelList, inputChannelLabel,
                details.maxInputChannels > 0 &&
                    details.minInputChannels < device.getInputChannelNames().size(),
                BoxType::inputChannels, TRANS("(no audio input channels found)"), TRANS("Input Channels"));
}

void AudioDeviceSettingsPanel::refreshSampleRateBox(juce::AudioIODevice& device)
{
    if (sampleRateBox == nullptr)
    {
        sampleRateBox = std::make_unique<juce::ComboBox>();
        addAndMakeVisible(*sampleRateBox);
        sampleRateLabel = makeLabel(TRANS("Sample rate"), *sampleRateBox);
    }
    else
    {
        sampleRateBox->clear(juce::dontSendNotification);
        // The handler is detached while the items change and reattached at the end, so rebuilding
        // the box can never apply a rate.
        sampleRateBox->onChange = nullptr;
    }

    for (const auto rate : device.getAvailableSampleRates())
    {
        // Rates that round to the same whole hertz would share an id: the first one stays.
        const int id = DeviceSelectorRules::sampleRateId(rate);
        // ComboBox ids must be positive here, so a rate whose id is not above zero is left out.
        if (id > 0 && sampleRateBox->indexOfItemId(id) < 0)
            sampleRateBox->addItem(DeviceSelectorRules::sampleRateText(rate), id);
    }

    // setText rather than setSelectedId, so the current rate still shows when it is not among the
    // listed items.
    sampleRateBox->setText(DeviceSelectorRules::sampleRateText(device.getCurrentSampleRate()),
                           juce::dontSendNotification);
    sampleRateBox->onChange = [this] { applyDeviceChoice(Choice::sampleRate); };
}

void AudioDeviceSettingsPanel::refreshBufferSizeBox(juce::AudioIODevice& device)
{
    if (bufferSizeBox == nullptr)
    {
        bufferSizeBox = std::make_unique<juce::ComboBox>();
        addAndMakeVisible(*bufferSizeBox);
        bufferSizeLabel = makeLabel(TRANS("Audio buffer size"), *bufferSizeBox);
    }
    else
    {
        bufferSizeBox->clear(juce::dontSendNotification);
        bufferSizeBox->onChange = nullptr;
    }

    // Each item's text uses the current rate as well as its size, while the id is the size itself:
    // 512 samples gets id 512.
    const double rate = device.getCurrentSampleRate();
    for (const auto size : device.getAvailableBufferSizes())
        if (size > 0 && bufferSizeBox->indexOfItemId(size) < 0)
            bufferSizeBox->addItem(DeviceSelectorRules::bufferSizeText(size, rate), size);

    const int current = device.getCurrentBufferSizeSamples();
    bufferSizeBox->setSelectedId(current, juce::dontSendNotification);

    // A size the device runs at without listing it is still shown, not an empty box.
    if (bufferSizeBox->indexOfItemId(current) < 0 && current > 0)
        bufferSizeBox->setText(DeviceSelectorRules::bufferSizeText(current, rate),
                               juce::dontSendNotification);

    bufferSizeBox->onChange = [this] { applyDeviceChoice(Choice::bufferSize); };
}

// Starts from the manager's current setup and changes only what the choice covers. A rate or
// buffer choice without a positive selected id does nothing. Any error text from the manager
// appears in an asynchronous warning box.
void AudioDeviceSettingsPanel::applyDeviceChoice(Choice choice)
{
    auto& manager = *details.manager;
    auto setup = manager.getAudioDeviceSetup();
    juce::String error;

    if (choice == Choice::outputDevice || choice == Choice::inputDevice)
    {
        // The none item, id -1, becomes an empty device name.
        const auto chosenName = [](const juce::ComboBox& box)
        { return box.getSelectedId() < 0 ? juce::String() : box.getText(); };

        if (outputDeviceBox != nullptr)
            setup.outputDeviceName = chosenName(*outputDeviceBox);
        if (inputDeviceBox != nullptr)
            setup.inputDeviceName = chosenName(*inputDeviceBox);
        // A combined type uses one device for both directions, so the input name follows the
        // output box.
        if (!deviceType.hasSeparateInputsAndOutputs())
            setup.inputDeviceName = setup.outputDeviceName;

        // Only the side that changed falls back to its default channels; the other side keeps its
        // explicit channel choice.
        if (choice == Choice::inputDevice)
            setup.useDefaultInputChannels = true;
        else
            setup.useDefaultOutputChannels = true;

        error = manager.setAudioDeviceSetup(setup, true);

        // The boxes are resynced straight away, so they show the device that is actually open,
        // even if the chosen one failed to open.
        showCurrentDevice(inputDeviceBox.get(), true);
        showCurrentDevice(outputDeviceBox.get(), false);
        refreshControlPanelButton();
        resized();
    }
    else if (choice == Choice::sampleRate && sampleRateBox != nullptr && sampleRateBox->getSelectedId() > 0)
    {
        // The selected id is written straight into the setup as the new rate.
        setup.sampleRate = sampleRateBox->getSelectedId();
        error = manager.setAudioDeviceSetup(setup, true);
    }
    else if (choice == Choice::bufferSize && bufferSizeBox != nullptr && bufferSizeBox->getSelectedId() > 0)
    {
        // The id is the buffer size in samples, as the items were added.
        setup.bufferSize = bufferSizeBox->getSelectedId();
        error = manager.setAudioDeviceSetup(setup, true);
    }

    if (error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon,
                                               TRANS("Error when trying to open audio device!"), error);
}

void AudioDeviceSettingsPanel::openControlPanel()
{
    auto& manager = *details.manager;
    auto* device = manager.getCurrentAudioDevice();
    if (device == nullptr)
        return;

    // An invisible modal component keeps the rest of the interface from taking input while the
    // device's own panel is up.
    juce::Component modalWindow;
    modalWindow.setOpaque(true);
    // With no flags, the empty component goes onto the desktop so it can go modal; it is
    // destroyed, and leaves the desktop, when this method returns.
    modalWindow.addToDesktop(0);
    modalWindow.enterModalState();

    // A true result means changes made in the device's own panel need a restart. The device is
    // closed and reopened with its last setup, and the window is brought back to the front.
    if (device->showControlPanel())
    {
        manager.closeAudioDevice();
        manager.restartLastAudioDevice();
        if (auto* top = getTopLevelComponent())
            top->toFront(true);
    }
}

void AudioDeviceSettingsPanel::resetDevice()
{
    auto& manager = *details.manager;
    // Only a device that is open can be reopened as it was.
    if (manager.getCurrentAudioDevice() == nullptr)
        return;

    // Closing and then restarting reopens the last device with its last setup.
    manager.closeAudioDevice();
    manager.restartLastAudioDevice();
}

void AudioDeviceSettingsPanel::toggleAdvancedSettings()
{
    // The text follows the new toggle state: on reads Hide, off reads Show.
    advancedButton->setButtonText((advancedButton->getToggleState() ? TRANS("Hide ") : TRANS("Show ")) +
                                  TRANS("advanced settings..."));
    resized();
}

void AudioDeviceSettingsPanel::resized()
{
    // Without that parent there is no item height, so nothing is laid out.
    auto* selector = findParentComponentOfClass<AudioDeviceSelectorComponent>();
    if (selector == nullptr)
        return;

    const int h = selector->getItemHeight();
    // Gaps are a quarter of a row; an item height of 24 gives 6-pixel gaps. Controls start at 35%
    // of the width and take 60% of it, leaving the left part for labels.
    const int space = h / 4;
    juce::Rectangle<int> r(proportionOfWidth(0.35f), 0, proportionOfWidth(0.6f),
                           DeviceSelectorRules::layoutHeight);

    if (inputDeviceBox != nullptr)
    {
        auto row = r.removeFromTop(h);
        // The meter lines up with the TEST button below it, as wide as it was last laid out.
        const int meterWidth = testButton != nullptr ? testButton->getWidth() : row.getWidth() / 6;
        inputLevelMeter->setBounds(row.removeFromRight(juce::jmin(row.getWidth(), meterWidth)));
        row.removeFromRight(space);
        inputDeviceBox->setBounds(row);
        r.removeFromTop(space);
    }

    if (inputChannelList != nullptr)
    {
        layOutChannelList(r, *inputChannelList, *inputChannelLabel, h);
        r.removeFromTop(space);
    }

    // The double gap separates the input section from the output section.
    r.removeFromTop(2 * space);

    if (outputDeviceBox != nullptr)
    {
        auto row = r.removeFromTop(h);
        if (testButton != nullptr)
        {
            // Passing a height sets both the height and the width that fits the text; the row then
            // caps that width so the button cannot push the box out of the row.
            testButton->changeWidthToFitText(h);
            testButton->setBounds(row.removeFromRight(juce::jmin(row.getWidth(), testButton->getWidth())));
            row.removeFromRight(space);
        }
        outputDeviceBox->setBounds(row);
        r.removeFromTop(space);
    }

    if (outputChannelList != nullptr)
    {
        layOutChannelList(r, *outputChannelList, *outputChannelLabel, h);
        r.removeFromTop(space);
    }

    r.removeFromTop(2 * space);

    // Without an advanced button the advanced controls always show.
    const bool advanced = advancedButton == nullptr || advancedButton->getToggleState();
    // The button takes a row only when both the rate and the buffer boxes exist, which is only
    // while a device is open.
    if (advancedButton != nullptr && sampleRateBox != nullptr && bufferSizeBox != nullptr)
    {
        advancedButton->setBounds(r.removeFromTop(h));
        advancedButton->changeWidthToFitText();
        r.removeFromTop(space);
    }

    for (auto* box : {sampleRateBox.get(), bufferSizeBox.get()})
        if (box != nullptr)
        {
            box->setVisible(advanced);
            box->setBounds(r.removeFromTop(h));
            r.removeFromTop(space);
        }

    r.removeFromTop(space);
    layOutDeviceButtons(r, h, advanced);
    // The panel's height becomes the y where the rows end; refreshAll afterwards sets it again
    // from the children's bottoms.
    setSize(getWidth(), r.getY());
}

void AudioDeviceSettingsPanel::layOutChannelList(juce::Rectangle<int>& r, juce::ListBox& list,
                                                 juce::Label& label, int itemHeight)
{
    // The list row height is kept at least one pixel. The list's height covers all its rows plus
    // the outline, as channelListHeight works it out.
    const int rowHeight = DeviceSelectorRules::listRowHeight(itemHeight);
    list.setRowHeight(juce::jmax(1, rowHeight));
    const int height = DeviceSelectorRules::channelListHeight(list.getModel()->getNumRows(), rowHeight,
                                                              list.getOutlineThickness());
    list.setBounds(r.removeFromTop(height));
    // The label runs from the panel's left edge to the start of the control column and is
    // vertically centred on the list.
    label.setBounds(0, list.getBounds().getCentreY() - itemHeight / 2, r.getX(), itemHeight);
}

void AudioDeviceSettingsPanel::layOutDeviceButtons(juce::Rectangle<int>& r, int itemHeight, bool advanced)
{
    // No row is taken when neither button exists.
    if (controlPanelButton == nullptr && resetButton == nullptr)
        return;

    auto row = r.removeFromTop(itemHeight);
    for (auto* button : {controlPanelButton.get(), resetButton.get()})
        if (button != nullptr)
        {
            // Hidden along with the other advanced controls, but still laid out so the buttons
            // appear in place when shown.
            button->setVisible(advanced);
            button->changeWidthToFitText(itemHeight);
            button->setBounds(row.removeFromLeft(juce::jmin(row.getWidth(), button->getWidth())));
            row.removeFromLeft(itemHeight / 4);
        }
    r.removeFromTop(itemHeight / 4);
}
} // namespace Zemvia
