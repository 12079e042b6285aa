/*
 * Pure functions behind the device selector: row names, the channel mask a click produces, the
 * rate and buffer texts, and list heights. Channel sets are BigIntegers with bit n for channel n.
 * In stereo-pair mode row r covers bits 2r and 2r+1, and toggleChannelRow folds the mask into one
 * bit per pair, applies toggleBit with halved limits, then spreads each pair bit back over both
 * channels.
 */
#include "ui/kit/DeviceSelectorRules.h"

namespace Zemvia::DeviceSelectorRules
{
namespace
{
// Pair rows are built from at least this many channels, more when the device has more.
constexpr int minimumPairedChannels = 256;
constexpr double fallbackSampleRate = 48000.0;
constexpr int largestRowHeight = 22;
constexpr int channelListMaxRowsHeight = 100;

juce::String commonLeadingWords(const juce::String& first, const juce::String& second)
{
    juce::String common;
    // Keeps the longest prefix of first, shorter than first itself, that second also starts with,
    // ignoring case: "Out 1" and "Out 2" give "Out ".
    for (int j = 0; j < first.length(); ++j)
        if (first.substring(0, j).equalsIgnoreCase(second.substring(0, j)))
            common = first.substring(0, j);

    // Cut back to whole words, so that "In 11" and "In 12" keep their numbers.
    while (common.isNotEmpty() && !juce::CharacterFunctions::isWhitespace(common.getLastCharacter()))
        common = common.dropLastCharacters(1);
    return common;
}

int pairedChannelCount(const juce::BigInteger& channels, int row)
{
    // Covers every set bit and the clicked row's pair, never fewer than 256: row 200 with bit 10
    // highest gives max(256, 11, 402) = 402.
    return juce::jmax(minimumPairedChannels, channels.getHighestBit() + 1, 2 * row + 2);
}
} // namespace

juce::String pairName(const juce::String& first, const juce::String& second)
{
    const auto common = commonLeadingWords(first, second);
    // The prefix length is measured on first; since the match ignores case, the same number of
    // characters is the shared part of second.
    return first.trim() + " + " + second.substring(common.length()).trim();
}

juce::StringArray rowNames(const juce::StringArray& channelNames, bool stereoPairs)
{
    if (!stereoPairs)
        return channelNames;

    juce::StringArray rows;
    for (int i = 0; i < channelNames.size(); i += 2)
        rows.add(i + 1 < channelNames.size() ? pairName(channelNames[i], channelNames[i + 1])
                                             : channelNames[i].trim());
    return rows;
}

void toggleBit(juce::BigInteger& bits, int index, int minimum, int maximum)
{
    if (index < 0)
        return;

    const int active = bits.countNumberOfSetBits();
    if (bits[index])
    {
        if (active > minimum)
            bits.clearBit(index);
        return;
    }

    // With maximum 2 and bits 1 and 4 on, switching on 3 first clears 1, the lowest and below 3;
    // switching on 0 clears 4, as 1 is not below 0. The active > 0 test lets a maximum of 0 still
    // set the bit.
    if (active >= maximum && active > 0)
    {
        const int lowest = bits.findNextSetBit(0);
        bits.clearBit(lowest < index ? lowest : bits.getHighestBit());
    }
    bits.setBit(index);
}

juce::BigInteger toggleChannelRow(const juce::BigInteger& channels, int row, int minimum, int maximum,
                                  bool stereoPairs)
{
    auto bits = channels;
    if (!stereoPairs)
    {
        toggleBit(bits, row, minimum, maximum);
        return bits;
    }

    const int numChannels = pairedChannelCount(channels, row);
    juce::BigInteger pairs;
    for (int i = 0; 2 * i < numChannels; ++i)
        pairs.setBit(i, channels[2 * i] || channels[2 * i + 1]);

    // Odd limits round down: a minimum of 1 channel becomes 0 pairs, so the last pair can be
    // switched off.
    toggleBit(pairs, row, minimum / 2, maximum / 2);

    // Both channels of each pair are written, so a pair that had only one channel on comes back
    // with both on.
    for (int j = 0; j < numChannels; ++j)
        bits.setBit(j, pairs[j / 2]);
    return bits;
}

bool isRowActive(const juce::BigInteger& channels, int row, bool stereoPairs)
{
    if (row < 0)
        return false;
    return stereoPairs ? channels[2 * row] || channels[2 * row + 1] : channels[row];
}

int sampleRateId(double sampleRate)
{
    return juce::roundToInt(sampleRate);
}

juce::String sampleRateText(double sampleRate)
{
    return juce::String(sampleRateId(sampleRate)) + " " + TRANS("Hz");
}

juce::String bufferSizeText(int samples, double sampleRate)
{
    // Only exactly 0 is replaced; 256 samples at 96000 give 2.7 ms.
    const double rate = sampleRate == 0.0 ? fallbackSampleRate : sampleRate;
    return juce::String(samples) + " " + TRANS("samples") + " (" + juce::String(samples * 1000.0 / rate, 1) +
           " " + TRANS("ms") + ")";
}

int listRowHeight(int itemHeight)
{
    return juce::jmin(largestRowHeight, itemHeight);
}

int channelListHeight(int numRows, int rowHeight, int outlineThickness)
{
    // With 22-pixel rows at most 4 rows fit in 100 pixels, so 9 channels with outline 1 give 22 *
    // 4 + 2 = 90; very tall rows still allow two.
    const int mostRows = juce::jmax(2, channelListMaxRowsHeight / juce::jmax(1, rowHeight));
    return rowHeight * juce::jlimit(2, mostRows, numRows) + 2 * outlineThickness;
}

int midiListHeight(int numRows, int rowHeight, int outlineThickness, int preferredHeight)
{
    // One row, or a preferred height below two rows, still gives two rows' height.
    return juce::jmax(2 * rowHeight + 2 * outlineThickness,
                      juce::jmin(numRows * rowHeight + 2 * outlineThickness, preferredHeight));
}
} // namespace Zemvia::DeviceSelectorRules
