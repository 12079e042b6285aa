// The device selector's rules that need no device: the names of channel rows, which channels a
// click switches within the limits, the texts of the rate and buffer boxes and list heights.
#include "WidgetTestSupport.h"

#include "ui/kit/DeviceSelectorRules.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
namespace rules = Zemvia::DeviceSelectorRules;

// Sets one bit per listed index: duplicates set the same bit once, and an empty list gives an
// empty mask.
juce::BigInteger bitsOf(std::initializer_list<int> indices)
{
    juce::BigInteger bits;
    for (const int i : indices)
        bits.setBit(i);
    return bits;
}

// Walks the set bits upwards with findNextSetBit until it returns -1 and joins them, so bits 1 and
// 4 give "{1,4}" and an empty mask gives "{}". Comparing these strings compares masks by content,
// and a failure prints which channels differ.
juce::String describe(const juce::BigInteger& bits)
{
    juce::StringArray set;
    for (int i = bits.findNextSetBit(0); i >= 0; i = bits.findNextSetBit(i + 1))
        set.add(juce::String(i));
    return "{" + set.joinIntoString(",") + "}";
}

// The cases fix the joined name: the first name is trimmed ("  Mic A " becomes "Mic A"), names
// with nothing in common stay whole ("Left + Right"), and an empty first name still gets the " + "
// joint.
TEST(DeviceSelectorRules, PairNamesKeepTheSecondNamesOwnWords)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* expected;
    };
    // Streams both names with each failure so the failing case can be told apart.
    for (const auto& c : std::initializer_list<Case>{
             {"Output 1", "Output 2", "Output 1 + 2"},
             {"In 11", "In 12", "In 11 + 12"},
             {"Left", "Right", "Left + Right"},
             {"ADAT 1/2", "ADAT 3/4", "ADAT 1/2 + 3/4"},
             {"  Mic A ", "mic B", "Mic A + mic B"},
             {"SPDIF l", "spdif R", "SPDIF l + R"},
             {"Out 1", "Out 1", "Out 1 + 1"},
             {"", "Out 2", " + Out 2"},
         })
        EXPECT_EQ(rules::pairName(c.first, c.second), c.expected) << c.first << " / " << c.second;
}

// In pair mode channels 0+1, 2+3 and so on share a row named by pairName. An odd count leaves the
// last channel alone, trimmed (" Out 3 " becomes "Out 3"). Single mode returns the list as given,
// and no channels give no rows.
TEST(DeviceSelectorRules, RowsAreChannelsOrPairsWithAnOddLastChannelAlone)
{
    const auto eight =
        juce::StringArray{"Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6", "Out 7", "Out 8"};
    EXPECT_EQ(rules::rowNames(eight, true),
              (juce::StringArray{"Out 1 + 2", "Out 3 + 4", "Out 5 + 6", "Out 7 + 8"}));
    EXPECT_EQ(rules::rowNames({"Out 1", "Out 2", " Out 3 "}, true),
              (juce::StringArray{"Out 1 + 2", "Out 3"}));
    EXPECT_EQ(rules::rowNames(eight, false), eight);
    EXPECT_TRUE(rules::rowNames({}, true).isEmpty());
}

// At a maximum of 2, {0,1} with 3 switched on drops 0, the lowest set bit below 3, giving {1,3}.
// {2,3} with 0 switched on has nothing below 0, so it drops 3, the highest, giving {0,2}.
// Switching off when the count equals the minimum changes nothing.
TEST(DeviceSelectorRules, ToggledBitsStayWithinTheLimits)
{
    struct Case
    {
        const char* what;
        juce::BigInteger before;
        int index, minimum, maximum;
        juce::BigInteger after;
    };
    const Case cases[] = {
        {"on below the maximum", bitsOf({0}), 1, 0, 2, bitsOf({0, 1})},
        {"off above the minimum", bitsOf({0, 1}), 0, 1, 2, bitsOf({1})},
        {"off at the minimum stays on", bitsOf({0}), 0, 1, 2, bitsOf({0})},
        {"off to none when the minimum is 0", bitsOf({4}), 4, 0, 2, bitsOf({})},
        {"on at the maximum drops the lowest below", bitsOf({0, 1}), 3, 0, 2, bitsOf({1, 3})},
        {"on at the maximum drops the highest when none is below", bitsOf({2, 3}), 0, 0, 2, bitsOf({0, 2})},
        {"a maximum of one moves the channel", bitsOf({2}), 1, 0, 1, bitsOf({1})},
        {"on from none", bitsOf({}), 5, 0, 2, bitsOf({5})},
        {"channels past 64", bitsOf({70}), 100, 0, 128, bitsOf({70, 100})},
        {"a negative row changes nothing", bitsOf({1}), -1, 0, 2, bitsOf({1})},
    };
    for (const auto& c : cases)
    {
        // Copied because toggleBit changes the mask it is given and the cases are const.
        auto bits = c.before;
        rules::toggleBit(bits, c.index, c.minimum, c.maximum);
        EXPECT_EQ(describe(bits), describe(c.after)) << c.what;
    }
}

// In pair mode row r covers channels 2r and 2r+1, and the limits are counted in channels. A
// minimum of 2 keeps the last whole pair, and a maximum of 3 leaves room for one pair only, so row
// 1 replaces row 0. A half-set pair ({1}) is made whole when another row switches on. Row 150
// reaches channels 300 and 301.
TEST(DeviceSelectorRules, PairRowsSwitchBothChannelsAndCountPairsAgainstTheLimits)
{
    struct Case
    {
        const char* what;
        juce::BigInteger before;
        int row, minimum, maximum;
        juce::BigInteger after;
    };
    const Case cases[] = {
        {"second pair on", bitsOf({0, 1}), 1, 2, 4, bitsOf({0, 1, 2, 3})},
        {"last pair cannot go off at the minimum", bitsOf({0, 1}), 0, 2, 4, bitsOf({0, 1})},
        {"a pair goes off above the minimum", bitsOf({0, 1, 2, 3}), 0, 2, 4, bitsOf({2, 3})},
        {"a half-active pair becomes whole", bitsOf({1}), 1, 0, 4, bitsOf({0, 1, 2, 3})},
        {"at the maximum the lower pair moves", bitsOf({0, 1}), 2, 0, 2, bitsOf({4, 5})},
        {"an odd maximum rounds down to whole pairs", bitsOf({0, 1}), 1, 0, 3, bitsOf({2, 3})},
        {"pairs past channel 256", bitsOf({0, 1}), 150, 0, 400, bitsOf({0, 1, 300, 301})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(rules::toggleChannelRow(c.before, c.row, c.minimum, c.maximum, true)),
                  describe(c.after))
            << c.what;

    // In single mode a row is one channel: {0,1} at a maximum of 2 with row 1 switched off leaves
    // {0}.
    EXPECT_EQ(describe(rules::toggleChannelRow(bitsOf({0, 1}), 1, 0, 2, false)), describe(bitsOf({0})));
}

// With channels {1,4}: in pair mode row 0 (0–1) is active through 1, row 1 (2–3) is not, and row 2
// (4–5) is active through 4. In single mode the row is the channel itself, and -1 is never active.
TEST(DeviceSelectorRules, ARowIsActiveWhenEitherChannelOfItsPairIs)
{
    const auto channels = bitsOf({1, 4});
    EXPECT_TRUE(rules::isRowActive(channels, 0, true));
    EXPECT_FALSE(rules::isRowActive(channels, 1, true));
    EXPECT_TRUE(rules::isRowActive(channels, 2, true));
    EXPECT_FALSE(rules::isRowActive(channels, 0, false));
    EXPECT_TRUE(rules::isRowActive(channels, 1, false));
    EXPECT_FALSE(rules::isRowActive(channels, -1, false));
}

// Rates round to whole hertz in both the text and the id (47999.6 gives 48000, 88200.4 gives
// 88200). Milliseconds are samples / rate × 1000 to one decimal: 256 / 48000 gives 5.33, shown as
// 5.3, and 480 / 48000 keeps its ".0". A rate of 0 gives the same text as 48000.
TEST(DeviceSelectorRules, RateAndBufferTextsInWholeHertzAndTenthsOfAMillisecond)
{
    EXPECT_EQ(rules::sampleRateText(44100.0), "44100 Hz");
    EXPECT_EQ(rules::sampleRateText(47999.6), "48000 Hz");
    EXPECT_EQ(rules::sampleRateId(88200.4), 88200);

    struct Case
    {
        int samples;
        double rate;
        const char* expected;
    };
    for (const auto& c : std::initializer_list<Case>{
             {256, 48000.0, "256 samples (5.3 ms)"},
             {256, 0.0, "256 samples (5.3 ms)"},
             {512, 44100.0, "512 samples (11.6 ms)"},
             {64, 96000.0, "64 samples (0.7 ms)"},
             {480, 48000.0, "480 samples (10.0 ms)"},
         })
        EXPECT_EQ(rules::bufferSizeText(c.samples, c.rate), c.expected);
}

TEST(DeviceSelectorRules, ListHeightsShowAtLeastTwoRows)
{
    // An argument of 24 gives rows 22 high, while 16 is kept as it is.
    EXPECT_EQ(rules::listRowHeight(24), 22);
    EXPECT_EQ(rules::listRowHeight(16), 16);

    // Each channel list height below is the visible rows times the row height, plus 2. Eight rows
    // of 22 show 4 (90, since a fifth row would pass 100), eight rows of 10 show all (82), and 20
    // rows of 60 still show two (122) despite the 100-pixel limit.
    struct Case
    {
        int rows, rowHeight, expected;
    };
    // Channel lists: two rows at least, and no more than fit in 100 pixels.
    for (const auto& c : std::initializer_list<Case>{
             {0, 22, 46}, {1, 22, 46}, {3, 22, 68}, {8, 22, 90}, {8, 10, 82}, {20, 60, 122}})
        EXPECT_EQ(rules::channelListHeight(c.rows, c.rowHeight, 1), c.expected)
            << c.rows << " x " << c.rowHeight;

    // The MIDI list: every row up to the preferred height, never less than two rows.
    EXPECT_EQ(rules::midiListHeight(0, 22, 1, 192), 46);
    // Five rows of 22 plus 2 gives 112, below the preferred 192.
    EXPECT_EQ(rules::midiListHeight(5, 22, 1, 192), 112);
    // Ten rows would need 222, so the height stops at the preferred 192.
    EXPECT_EQ(rules::midiListHeight(10, 22, 1, 192), 192);
    // A negative preferred height loses to the two-row minimum, giving 2 × 22 + 2 = 46.
    EXPECT_EQ(rules::midiListHeight(10, 22, 1, -50), 46);
}
} // namespace
