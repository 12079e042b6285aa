#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the device selector's tick lists (audio channels and MIDI inputs).
namespace Zemvia::DeviceListRows
{
// A tick box in a column as wide as the row is high, then the row's name, dimmed when off.
void paintRow(juce::Graphics& g, juce::ListBox& list, int width, int height, const juce::String& text,
              bool enabled);

// The grey text an empty list shows in its upper half.
void paintNoItemsText(juce::Graphics& g, juce::ListBox& list, const juce::String& text);

// Whether a click at x lands on a row's tick box rather than on its name.
bool isInTickColumn(const juce::ListBox& list, int x);
} // namespace Zemvia::DeviceListRows
