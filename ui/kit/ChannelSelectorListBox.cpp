/*
 * Shows the current device's input or output channels as tickable rows and writes each tick back
 * into the device manager's setup. Row names come from DeviceSelectorRules, grouped by the
 * stereo-pairs setting. A row's tick is not stored; it is read from the manager's setup each time
 * the row is painted. A click in the tick column, a double-click or the return key toggles a row
 * and applies the new channel set to the manager.
 */
#include "ui/kit/ChannelSelectorListBox.h"

#include "ui/kit/DeviceListRows.h"
#include "ui/kit/DeviceSelectorRules.h"

namespace Zemvia
{
using ChannelSelectorListBox = AudioDeviceSettingsPanel::ChannelSelectorListBox;

ChannelSelectorListBox::ChannelSelectorListBox(const DeviceSetupDetails& setupDetails, ChannelBoxType type,
                                               const juce::String& textWhenEmpty)
    : juce::ListBox({}, nullptr)
    , details(setupDetails)
    , boxType(type)
    , noItemsText(textWhenEmpty)
{
    // The items are filled before the list becomes its own model, so the first content update
    // already sees the row count.
    refresh();
    setModel(this);
    setOutlineThickness(1);
}

void ChannelSelectorListBox::refresh()
{
    items.clear();
    if (auto* device = details.manager->getCurrentAudioDevice())
        items = DeviceSelectorRules::rowNames(isInputList() ? device->getInputChannelNames()
                                                            : device->getOutputChannelNames(),
                                              details.stereoPairs);

    // updateContent makes the list ask for the new row count; repaint redraws the ticks and the
    // empty-list text.
    updateContent();
    repaint();
}

void ChannelSelectorListBox::paintOverChildren(juce::Graphics& g)
{
    juce::ListBox::paintOverChildren(g);
    if (items.isEmpty())
        DeviceListRows::paintNoItemsText(g, *this, noItemsText);
}

int ChannelSelectorListBox::getNumRows()
{
    return items.size();
}

void ChannelSelectorListBox::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool)
{
    // The list asks for rows past its end to fill the visible area.
    if (!juce::isPositiveAndBelow(row, items.size()))
        return;

    g.fillAll(findColour(juce::ListBox::backgroundColourId, true));

    // The setup is read on every paint, so the ticks follow changes made elsewhere, such as the
    // default channels picked when the device changes.
    const auto setup = details.manager->getAudioDeviceSetup();
    const auto& channels = isInputList() ? setup.inputChannels : setup.outputChannels;
    DeviceListRows::paintRow(g, *this, width, height, items[row],
                             DeviceSelectorRules::isRowActive(channels, row, details.stereoPairs));
}

void ChannelSelectorListBox::listBoxItemClicked(int row, const juce::MouseEvent& e)
{
    selectRow(row);
    // A click elsewhere in the row only selects it.
    if (DeviceListRows::isInTickColumn(*this, e.x))
        toggle(row);
}

void ChannelSelectorListBox::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    toggle(row);
}

void ChannelSelectorListBox::returnKeyPressed(int row)
{
    toggle(row);
}

void ChannelSelectorListBox::toggle(int row)
{
    // The device may have lost channels since the row was drawn.
    if (!juce::isPositiveAndBelow(row, items.size()))
        return;

    auto& manager = *details.manager;
    auto setup = manager.getAudioDeviceSetup();
    if (isInputList())
    {
        // With the default flag cleared, the manager uses the explicit channel set computed here.
        setup.useDefaultInputChannels = false;
        setup.inputChannels =
            DeviceSelectorRules::toggleChannelRow(setup.inputChannels, row, details.minInputChannels,
                                                  details.maxInputChannels, details.stereoPairs);
    }
    else
    {
        setup.useDefaultOutputChannels = false;
        setup.outputChannels =
            DeviceSelectorRules::toggleChannelRow(setup.outputChannels, row, details.minOutputChannels,
                                                  details.maxOutputChannels, details.stereoPairs);
    }
    // The change message that follows makes the panel refresh, which rereads this list.
    manager.setAudioDeviceSetup(setup, true);
}
} // namespace Zemvia
