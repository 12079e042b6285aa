// What the host shows for every parameter at three values across its range, written out as a
// user reads it, so a wrong mapping, scale, rounding or label names the parameter it broke.
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace processor_test;

namespace
{
struct TextCase
{
    int index;
    const char* name;
    // The host's text at 0.13, 0.46 and 0.87 (normalised).
    std::array<const char*, 3> texts;
};

constexpr std::array<float, 3> values{0.13f, 0.46f, 0.87f};

const TextCase textCases[] = {
    {kOnBypass, "onBypass", {"Off", "Off", "On"}},
    {kReverseOn, "reverseOn", {"Off", "Off", "On"}},
    // Free rate (9^v - 1) / 8 x 20 Hz, two decimals.
    {kRate, "rate", {"0.83", "4.37", "14.41"}},
    // Division nearest to v x 18: 2.34, 8.28, 15.66.
    {kRateSync, "rateSync", {"2/1", "1/4", "1/32D"}},
    // Ten times the value, two decimals.
    {kDepth, "depth", {"1.30", "4.60", "8.70"}},
    {kDistance, "distance", {"1.30", "4.60", "8.70"}},
    {kIntensity, "intensity", {"1.30", "4.60", "8.70"}},
    {kCrossoverShiftOn, "crossoverShiftOn", {"Off", "Off", "On"}},
    // Crossover (1.04121995^v - 1) / 0.04121995 x 990 + 10 Hz, whole hertz: 136.4, 460.4, 869.0.
    {kCrossoverFreq, "crossoverFreq", {"136", "460", "869"}},
    {kMix, "mix", {"Dry: 87%, Wet: 13%", "Dry: 54%, Wet: 46%", "Dry: 13%, Wet: 87%"}},
    {kDryLevel, "level", {"1.30", "4.60", "8.70"}},
    // Percent, the "%" being the label's.
    {kWidth, "width", {"13", "46", "87"}},
    {kStereoOn, "stereoOn", {"Off", "Off", "On"}},
    {kSyncOn, "syncOn", {"Off", "Off", "On"}},
};

class HostParameterText : public ::testing::TestWithParam<TextCase>
{
protected:
    JuceEnvironment environment_;
};
} // namespace

TEST_P(HostParameterText, ShowsTheValueAsTheUserReadsIt)
{
    const auto& c = GetParam();
    Processor processor;
    auto* parameter = processor.getParameters()[c.index];
    EXPECT_EQ(parameter->getName(100), c.name);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(parameter->getText(values[i], 0), c.texts[i]) << c.name << " at " << values[i];
}

INSTANTIATE_TEST_SUITE_P(EveryParameter, HostParameterText, ::testing::ValuesIn(textCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(HostParameterTextOfDivisions, EveryDivisionShowsItsNoteValue)
{
    JuceEnvironment environment;
    Processor processor;
    auto* rateSync = processor.getParameters()[kRateSync];
    const char* labels[] = {"8/1",  "4/1", "2/1",  "1/1",   "1/2D", "1/2",   "1/2T",  "1/4D", "1/4",  "1/4T",
                            "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T"};
    for (int index = 0; index < 19; ++index)
        EXPECT_EQ(rateSync->getText(static_cast<float>(index) / 18.0f, 0), labels[index])
            << "division " << index;
}
