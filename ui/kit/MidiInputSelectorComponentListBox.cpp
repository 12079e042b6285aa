/*
 * Implements the MIDI input list as its own ListBox model. Rows come from items, which is taken
 * from the available inputs at construction and replaced through setItems. Each row's tick shows
 * whether the device manager has that input enabled, read afresh on every paint. A click in the
 * tick column, a double-click or the return key all go through toggle, which flips the state in
 * the manager and repaints only that row.
 */
#include "ui/kit/MidiInputSelectorComponentListBox.h"

#include "ui/kit/DeviceListRows.h"

namespace Zemvia
{
using MidiInputSelectorComponentListBox = AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox;

namespace
{
// Selected rows use the text editor's highlight colour with its alpha multiplied by 0.3, so the
// row text stays readable over it.
constexpr float selectedRowAlpha = 0.3f;
}

MidiInputSelectorComponentListBox::MidiInputSelectorComponentListBox(juce::AudioDeviceManager& deviceManager,
                                                                     const juce::String& textWhenEmpty)
    : juce::ListBox({}, nullptr)
    , manager(deviceManager)
    , noItemsText(textWhenEmpty)
    , items(juce::MidiInput::getAvailableDevices())
{
    setModel(this);
    setOutlineThickness(1);
}

void MidiInputSelectorComponentListBox::setItems(const juce::Array<juce::MidiDeviceInfo>& inputs)
{
    items = inputs;
    updateContent();
    repaint();
}

void MidiInputSelectorComponentListBox::paintOverChildren(juce::Graphics& g)
{
    // The base paints first so that the empty-list text lands on top of whatever it draws.
    juce::ListBox::paintOverChildren(g);
    if (items.isEmpty())
        DeviceListRows::paintNoItemsText(g, *this, noItemsText);
}

int MidiInputSelectorComponentListBox::getNumRows()
{
    return items.size();
}

void MidiInputSelectorComponentListBox::paintListBoxItem(int row, juce::Graphics& g, int width, int height,
                                                         bool rowIsSelected)
{
    // The list asks for rows past its end to fill the visible area.
    if (!juce::isPositiveAndBelow(row, items.size()))
        return;

    if (rowIsSelected)
        g.fillAll(findColour(juce::TextEditor::highlightColourId).withMultipliedAlpha(selectedRowAlpha));

    const auto& item = items.getReference(row);
    DeviceListRows::paintRow(g, *this, width, height, item.name,
                             manager.isMidiInputDeviceEnabled(item.identifier));
}

void MidiInputSelectorComponentListBox::listBoxItemClicked(int row, const juce::MouseEvent& e)
{
    // Selecting first means a later return key acts on this same row.
    selectRow(row);
    if (DeviceListRows::isInTickColumn(*this, e.x))
        toggle(row);
}

void MidiInputSelectorComponentListBox::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    toggle(row);
}

void MidiInputSelectorComponentListBox::returnKeyPressed(int row)
{
    toggle(row);
}

void MidiInputSelectorComponentListBox::toggle(int row)
{
    // The input may have gone since the row was drawn.
    if (!juce::isPositiveAndBelow(row, items.size()))
        return;

    const auto identifier = items.getReference(row).identifier;
    // The new state is read back from the manager rather than from the painted tick, so two quick
    // toggles flip the input twice.
    manager.setMidiInputDeviceEnabled(identifier, !manager.isMidiInputDeviceEnabled(identifier));
    repaintRow(row);
}
} // namespace Zemvia
