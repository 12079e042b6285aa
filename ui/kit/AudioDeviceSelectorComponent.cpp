/*
 * Builds optional rows of controls and keeps them in step with the AudioDeviceManager: a device
 * type box, a settings panel for the current type, a MIDI input list, a Bluetooth button and a
 * MIDI output box. refreshAll is the one way back from the manager. It runs on each change
 * broadcast, on each one-second tick and after a type choice, and ends by calling resized. resized
 * stacks the present rows top to bottom and sets the component's height to where the stack ends.
 * The user's choices go straight to the manager, and the next refresh shows the result.
 */
#include "ui/kit/AudioDeviceSelectorComponent.h"

#include "ui/kit/AudioDeviceSettingsPanel.h"
#include "ui/kit/DeviceSelectorRules.h"
#include "ui/kit/MidiInputSelectorComponentListBox.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace Zemvia
{
namespace
{
constexpr int topMargin = 15;
constexpr int refreshIntervalMs = 1000;
constexpr int bluetoothButtonHeight = 24;
constexpr int midiListPreferredRows = 8;

// On Windows the Bluetooth button is never built; elsewhere the pairing dialogue's own
// availability decides.
bool platformOffersBluetoothMidiPairing()
{
#if JUCE_WINDOWS
    return false;
#else
    return juce::BluetoothMidiDevicePairingDialogue::isAvailable();
#endif
}
} // namespace

AudioDeviceSelectorComponent::AudioDeviceSelectorComponent(juce::AudioDeviceManager& deviceManager,
                                                           int minInputs, int maxInputs, int minOutputs,
                                                           int maxOutputs, bool showMidiInputs,
                                                           bool showMidiOutput, bool pairs,
                                                           bool advancedBehindButton)
    : manager(deviceManager)
    , minOutputChannels(minOutputs)
    , maxOutputChannels(maxOutputs)
    , minInputChannels(minInputs)
    , maxInputChannels(maxInputs)
    , stereoPairs(pairs)
    , advancedOptionsBehindButton(advancedBehindButton)
{
    const auto& types = manager.getAvailableDeviceTypes();
    // With one device type or none there is no type box, and the settings panel uses type index 0.
    if (types.size() > 1)
    {
        deviceTypeBox = std::make_unique<juce::ComboBox>();
        for (int i = 0; i < types.size(); ++i)
            deviceTypeBox->addItem(types.getUnchecked(i)->getTypeName(), i + 1);
        addAndMakeVisible(*deviceTypeBox);
        deviceTypeBox->onChange = [this] { chooseDeviceType(); };

        deviceTypeLabel = std::make_unique<juce::Label>(juce::String(), TRANS("Audio device type"));
        deviceTypeLabel->setJustificationType(juce::Justification::centredRight);
        deviceTypeLabel->attachToComponent(deviceTypeBox.get(), true);
    }

    if (showMidiInputs)
    {
        midiInputList = std::make_unique<MidiInputSelectorComponentListBox>(
            manager, "(" + TRANS("No MIDI inputs available") + ")");
        addAndMakeVisible(*midiInputList);

        midiInputLabel = std::make_unique<juce::Label>(juce::String(), TRANS("MIDI inputs"));
        midiInputLabel->setJustificationType(juce::Justification::topRight);
        midiInputLabel->attachToComponent(midiInputList.get(), true);

        if (platformOffersBluetoothMidiPairing())
        {
            bluetoothButton = std::make_unique<juce::TextButton>(TRANS("Bluetooth MIDI"),
                                                                 TRANS("Scan for bluetooth MIDI devices"));
            addAndMakeVisible(*bluetoothButton);
            bluetoothButton->onClick = [this] { openBluetoothPairing(); };
        }
    }

    if (showMidiOutput)
    {
        midiOutputBox = std::make_unique<juce::ComboBox>();
        addAndMakeVisible(*midiOutputBox);
        midiOutputBox->onChange = [this] { chooseMidiOutput(); };

        midiOutputLabel = std::make_unique<juce::Label>("lm", TRANS("MIDI Output"));
        midiOutputLabel->attachToComponent(midiOutputBox.get(), true);
    }

    manager.addChangeListener(this);
    refreshAll();
    startTimer(refreshIntervalMs);
}

AudioDeviceSelectorComponent::~AudioDeviceSelectorComponent()
{
    // Listening stops first, so no broadcast arrives while the controls are destroyed. Each label
    // is released before the control it is attached to.
    manager.removeChangeListener(this);
    bluetoothButton.reset();
    midiOutputLabel.reset();
    midiInputLabel.reset();
    midiOutputBox.reset();
    midiInputList.reset();
    settingsPanel.reset();
    deviceTypeLabel.reset();
    deviceTypeBox.reset();
}

void AudioDeviceSelectorComponent::setItemHeight(int newItemHeight)
{
    itemHeight = newItemHeight;
    // resized also changes this component's height, so a new row height takes effect at once.
    resized();
}

juce::ListBox* AudioDeviceSelectorComponent::getMidiInputList() const noexcept
{
    return midiInputList.get();
}

void AudioDeviceSelectorComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    refreshAll();
}

void AudioDeviceSelectorComponent::timerCallback()
{
    refreshAll();
}

void AudioDeviceSelectorComponent::refreshAll()
{
    // dontSendNotification keeps this sync from calling chooseDeviceType, which would reset the
    // device type.
    if (deviceTypeBox != nullptr)
        deviceTypeBox->setText(manager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    refreshSettingsPanel();

    if (midiInputList != nullptr)
        midiInputList->setItems(juce::MidiInput::getAvailableDevices());

    refreshMidiOutputBox();
    // The panel and the MIDI list may have changed size, so the stack is laid out again.
    resized();
}

void AudioDeviceSelectorComponent::refreshSettingsPanel()
{
    const auto currentType = manager.getCurrentAudioDeviceType();
    // Keeping a panel whose type is unchanged stops the one-second timer from recreating it on
    // every tick.
    if (settingsPanel != nullptr && settingsPanelType == currentType)
        return;

    settingsPanelType = currentType;
    settingsPanel.reset();

    // The box was just set from the manager's current type name, so its selection picks that type.
    const int index = deviceTypeBox != nullptr ? deviceTypeBox->getSelectedId() - 1 : 0;
    auto* type = manager.getAvailableDeviceTypes()[index];
    // Without a panel the early return never applies, so every later refresh tries again.
    if (type == nullptr)
        return;

    const DeviceSetupDetails details{&manager,          minInputChannels,  maxInputChannels,
                                     minOutputChannels, maxOutputChannels, stereoPairs};
    auto panel = std::make_unique<AudioDeviceSettingsPanel>(*type, details, advancedOptionsBehindButton);
    addAndMakeVisible(*panel);
    panel->refreshAll();
    settingsPanel = std::move(panel);
}

void AudioDeviceSelectorComponent::refreshMidiOutputBox()
{
    if (midiOutputBox == nullptr)
        return;

    // The box is rebuilt on each refresh, with midiOutputs refreshed alongside it, so ids always
    // match that list. Nothing here calls chooseMidiOutput.
    midiOutputBox->clear(juce::dontSendNotification);
    midiOutputs = juce::MidiOutput::getAvailableDevices();

    midiOutputBox->addItem("<< " + TRANS("none") + " >>", -1);
    midiOutputBox->addSeparator();

    const auto defaultOutput = manager.getDefaultMidiOutputIdentifier();
    for (int i = 0; i < midiOutputs.size(); ++i)
    {
        const auto& output = midiOutputs.getReference(i);
        midiOutputBox->addItem(output.name, i + 1);
        // An empty or unmatched default leaves nothing selected, not the none entry.
        if (defaultOutput.isNotEmpty() && output.identifier == defaultOutput)
            midiOutputBox->setSelectedId(i + 1, juce::dontSendNotification);
    }
}

void AudioDeviceSelectorComponent::chooseDeviceType()
{
    auto* type = manager.getAvailableDeviceTypes()[deviceTypeBox->getSelectedId() - 1];
    if (type == nullptr)
        return;

    // The panel built for the old type goes before the switch; refreshAll then builds one for the
    // new type.
    settingsPanel.reset();
    manager.setCurrentAudioDeviceType(type->getTypeName(), true);
    refreshAll();
}

void AudioDeviceSelectorComponent::chooseMidiOutput()
{
    const int id = midiOutputBox->getSelectedId();
    // -1 clears the default output, and ids 1 to midiOutputs.size() pick that device. Anything
    // else, such as 0 when nothing is selected, is ignored.
    if (id == -1)
        manager.setDefaultMidiOutputDevice({});
    else if (juce::isPositiveAndNotGreaterThan(id, midiOutputs.size()) && id > 0)
        manager.setDefaultMidiOutputDevice(midiOutputs.getReference(id - 1).identifier);
}

void AudioDeviceSelectorComponent::openBluetoothPairing()
{
    using Permissions = juce::RuntimePermissions;
    // The request is made with no callback, so this click opens the dialogue only when the second
    // check finds the permission granted.
    if (!Permissions::isGranted(Permissions::bluetoothMidi))
        Permissions::request(Permissions::bluetoothMidi, nullptr);

    if (Permissions::isGranted(Permissions::bluetoothMidi))
        juce::BluetoothMidiDevicePairingDialogue::open();
}

void AudioDeviceSelectorComponent::resized()
{
    // Gaps are a quarter of a row: 6 pixels with 24-pixel rows, and 18 pixels below the type box.
    const int space = itemHeight / 4;
    // Controls use the column from 35% to 95% of the width, and the attached labels sit to its
    // left. removeFromTop never takes more than remains, so the stack cannot pass this column's
    // bottom.
    juce::Rectangle<int> r(proportionOfWidth(0.35f), topMargin, proportionOfWidth(0.6f),
                           DeviceSelectorRules::layoutHeight);

    if (deviceTypeBox != nullptr)
    {
        deviceTypeBox->setBounds(r.removeFromTop(itemHeight));
        r.removeFromTop(3 * space);
    }

    if (settingsPanel != nullptr)
    {
        // Its own layout runs first, so the height read below is the one that layout leaves.
        settingsPanel->resized();
        settingsPanel->setBounds(0, r.getY(), getWidth(), settingsPanel->getHeight());
        r.removeFromTop(settingsPanel->getHeight() + space);
    }

    if (midiInputList != nullptr)
    {
        const int rowHeight = DeviceSelectorRules::listRowHeight(itemHeight);
        midiInputList->setRowHeight(juce::jmax(1, rowHeight));
        // Eight rows are preferred, but no more than leaves room below for a gap and one row.
        // DeviceSelectorRules sets the final height from the item count.
        const int preferred =
            juce::jmin(midiListPreferredRows * itemHeight, getHeight() - r.getY() - space - itemHeight);
        midiInputList->setBounds(r.removeFromTop(DeviceSelectorRules::midiListHeight(
            midiInputList->getItems().size(), rowHeight, midiInputList->getOutlineThickness(), preferred)));
        r.removeFromTop(space);
    }

    if (bluetoothButton != nullptr)
    {
        bluetoothButton->setBounds(r.removeFromTop(bluetoothButtonHeight));
        r.removeFromTop(space);
    }

    if (midiOutputBox != nullptr)
        midiOutputBox->setBounds(r.removeFromTop(itemHeight));

    // One blank row is left after the last control, and the component's height ends there.
    r.removeFromTop(itemHeight);
    setSize(getWidth(), r.getY());
}
} // namespace Zemvia
