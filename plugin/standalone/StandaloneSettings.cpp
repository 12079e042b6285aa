/*
 * Stacks an optional mute switch above the kit's device selector and keeps this component's height
 * equal to the selector's bottom edge. That height follows the selector both after a layout and
 * when the selector resizes itself. showDialog hands ownership of the panel to a dialog window,
 * which takes the panel's size as it stands then.
 */
#include "plugin/standalone/StandaloneSettings.h"

#include "plugin/standalone/StandaloneTexts.h"

namespace Zemvia::Fondrel
{
StandaloneSettings::StandaloneSettings(juce::AudioDeviceManager& manager, int maxInputs, int maxOutputs,
                                       bool midiInputs, bool midiOutput, const juce::Value& muteInput,
                                       bool showMuteSwitch)
    : muteSwitch(TRANS(StandaloneTexts::muteSwitch))
    , selector(manager, 0, maxInputs, 0, maxOutputs, midiInputs, midiOutput, true, false)
{
    setLookAndFeel(&look);
    setOpaque(true);

    if (showMuteSwitch)
    {
        muteSwitch.setClickingTogglesState(true);
        // The switch refers to the value passed in, so toggling it writes that value and a change
        // made elsewhere shows on the switch.
        muteSwitch.getToggleStateValue().referTo(muteInput);
        addAndMakeVisible(muteSwitch);
    }
    addAndMakeVisible(selector);
}

StandaloneSettings::~StandaloneSettings()
{
    setLookAndFeel(nullptr);
}

void StandaloneSettings::showDialog(std::unique_ptr<StandaloneSettings> settings, int width)
{
    // resized is called directly so the height follows the selector even if setSize changed
    // nothing, before the dialog takes its size from the content.
    settings->setSize(width, 100);
    settings->resized();

    juce::DialogWindow::LaunchOptions options;
    options.dialogBackgroundColour = settings->look.findColour(juce::ResizableWindow::backgroundColourId);
    options.content.setOwned(settings.release());
    options.dialogTitle = TRANS(StandaloneTexts::audioSettingsTitle);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.launchAsync();
}

int StandaloneSettings::muteRowHeight() const
{
    // Example: an item height of 24 gives a 36-pixel row, the switch's 24 pixels starting 12 down.
    return muteSwitch.isVisible() ? selector.getItemHeight() * 3 / 2 : 0;
}

void StandaloneSettings::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
}

void StandaloneSettings::resized()
{
    const juce::ScopedValueSetter<bool> layingOut(insideLayout, true);
    const int itemHeight = selector.getItemHeight();
    if (muteSwitch.isVisible())
        muteSwitch.setBounds(proportionOfWidth(0.35f), itemHeight / 2, proportionOfWidth(0.6f), itemHeight);

    // The selector sets its own height; this component follows it.
    selector.setBounds(0, muteRowHeight(), getWidth(), selector.getHeight());
    // When this changes the height it re-enters resized once; the second pass finds the same
    // height and stops.
    setSize(getWidth(), selector.getBottom());
}

void StandaloneSettings::childBoundsChanged(juce::Component* child)
{
    // Only the selector's own resizes, made outside this layout, are followed here.
    if (!insideLayout && child == &selector)
        setSize(getWidth(), selector.getBottom());
}
} // namespace Zemvia::Fondrel
