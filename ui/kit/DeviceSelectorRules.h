#pragma once

#include <juce_core/juce_core.h>

// The rules of the audio-device selector that need no device and no component: channel and
// pair names, which channels a click switches, the texts of the rate and buffer boxes and the
// heights of the lists.
namespace Zemvia::DeviceSelectorRules
{
// The height the panels lay their rows out in before they know how tall they end up.
constexpr int layoutHeight = 3000;

// The name of a stereo pair: "Output 1" and "Output 2" give "Output 1 + 2". The second name
// loses only the words both names share, so "In 11" and "In 12" give "In 11 + 12".
juce::String pairName(const juce::String& first, const juce::String& second);

// Channel names as the list shows them: one row per channel, or one per pair (an odd last
// channel keeps a row of its own).
juce::StringArray rowNames(const juce::StringArray& channelNames, bool stereoPairs);

// Switches bit index of bits: off only while more than minimum bits stay on; on, and when
// maximum bits are on already, first switches off the lowest one below index, or else the
// highest one.
void toggleBit(juce::BigInteger& bits, int index, int minimum, int maximum);

// The active channels after a click on a row of a channel list: in stereo-pair mode a row is
// two channels and the limits count pairs.
juce::BigInteger toggleChannelRow(const juce::BigInteger& channels, int row, int minimum, int maximum,
                                  bool stereoPairs);

// Whether a row shows an active channel (either channel of a pair counts).
bool isRowActive(const juce::BigInteger& channels, int row, bool stereoPairs);

// The rate box's id for a rate: the rate rounded to whole hertz.
int sampleRateId(double sampleRate);
// "48000 Hz".
juce::String sampleRateText(double sampleRate);
// "256 samples (5.3 ms)": the length of the buffer at the given rate, or at 48 kHz when the
// device reads no rate.
juce::String bufferSizeText(int samples, double sampleRate);

// The list row height the kit uses for a row of controls of height itemHeight.
int listRowHeight(int itemHeight);
// A channel list's height: between two rows and as many as fit in 100 pixels, plus outline.
int channelListHeight(int numRows, int rowHeight, int outlineThickness);
// The MIDI list's height: all rows up to the preferred height, never less than two rows.
int midiListHeight(int numRows, int rowHeight, int outlineThickness, int preferredHeight);
} // namespace Zemvia::DeviceSelectorRules
