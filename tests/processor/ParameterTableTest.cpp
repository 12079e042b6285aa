/*
 * Checks the processor's fourteen parameters against a table of expected ids, names, kinds,
 * defaults, units and default texts. It covers their JUCE types and ranges, the parameter info
 * records and initial values, and the value-to-text functions with their length limit and
 * rounding. It also checks that host text, the editor table's text and the display-to-normalised
 * mapping agree. Each test builds its own Processor while the fixture's JuceEnvironment is alive.
 */
#include "ProcessorTestSupport.h"

#include "processor/ParameterValueText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace processor_test;

namespace
{
class ParameterTable : public ::testing::Test
{
protected:
    JuceEnvironment environment_;
};

enum class Kind
{
    switchParameter,
    number,
    choice
};

struct ExpectedParameter
{
    const char* id;
    const char* name;
    Kind kind;
    float defaultValue; // normalised
    const char* label;
    const char* defaultText;
    // Usually equal to the default. For rateSync it is 3 / 18.000001 ≈ 0.16666666 rather than 3 /
    // 18 ≈ 0.16666667, and the info test compares it exactly.
    float normalisedInitialValue;
};

// Rows must stay in parameter index order, because row i is checked against parameter i.
const ExpectedParameter expectedParameters[] = {
    {"FCvd_000000", "onBypass", Kind::switchParameter, 1.0f, "", "On", 1.0f},
    {"FCvd_000100", "reverseOn", Kind::switchParameter, 0.0f, "", "Off", 0.0f},
    {"FCvd_000200", "rate", Kind::number, 0.59454f, "Hz", "6.73", 0.59454f},
    {"FCvd_000201", "rateSync", Kind::choice, 3.0f / 18.0f, "", "1/1", 3.0f / (18.0f + 0.000001f)},
    {"FCvd_000300", "depth", Kind::number, 0.7933f, "", "7.93", 0.7933f},
    {"FCvd_000400", "distance", Kind::number, 0.68994f, "", "6.90", 0.68994f},
    {"FCvd_000500", "intensity", Kind::number, 1.0f, "", "10.00", 1.0f},
    {"FCvd_000600", "crossoverShiftOn", Kind::switchParameter, 0.0f, "", "Off", 0.0f},
    {"FCvd_000700", "crossoverFreq", Kind::number, 0.37727f, "Hz", "379", 0.37727f},
    {"FCvd_000800", "mix", Kind::number, 0.58013f, "", "Dry: 42%, Wet: 58%", 0.58013f},
    {"FCvd_000900", "level", Kind::number, 0.76244f, "", "7.62", 0.76244f},
    {"FCvd_001000", "width", Kind::number, 0.5f, "%", "50", 0.5f},
    {"FCvd_001100", "stereoOn", Kind::switchParameter, 0.0f, "", "Off", 0.0f},
    {"FCvd_001200", "syncOn", Kind::switchParameter, 0.0f, "", "Off", 0.0f},
};
} // namespace

TEST_F(ParameterTable, HostSeesFourteenParametersInIndexOrder)
{
    Processor processor;
    const auto& parameters = processor.getParameters();
    // ASSERT here so the loop never reads a parameter that does not exist.
    ASSERT_EQ(parameters.size(), numParameters);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        auto* parameter = parameters[i];
        SCOPED_TRACE(expected.name);

        // The parameter ID and version hint are only on AudioProcessorParameterWithID. The ASSERT
        // ends the test before a null pointer is used.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);
        ASSERT_NE(withId, nullptr);
        EXPECT_EQ(withId->getParameterID(), expected.id);
        EXPECT_EQ(withId->getVersionHint(), 1);
        EXPECT_EQ(parameter->getName(100), expected.name);
        EXPECT_EQ(parameter->getParameterIndex(), i);
        EXPECT_EQ(parameter->getLabel(), expected.label);
        EXPECT_FLOAT_EQ(parameter->getDefaultValue(), expected.defaultValue);
        EXPECT_NEAR(parameter->getValue(), expected.defaultValue, 1.0e-5f);
        EXPECT_EQ(parameter->getCurrentValueAsText(), expected.defaultText);
        EXPECT_TRUE(parameter->isAutomatable());

        switch (expected.kind)
        {
            case Kind::switchParameter:
                EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(parameter), nullptr);
                break;
            case Kind::choice:
                EXPECT_NE(dynamic_cast<juce::AudioParameterChoice*>(parameter), nullptr);
                break;
            case Kind::number:
            {
                auto* number = dynamic_cast<juce::AudioParameterFloat*>(parameter);
                ASSERT_NE(number, nullptr);
                // Every number parameter is linear over 0..1 in steps of 0.00001. Hz, tens and
                // percent appear only through the text functions.
                EXPECT_EQ(number->range.start, 0.0f);
                EXPECT_EQ(number->range.end, 1.0f);
                EXPECT_EQ(number->range.interval, 0.00001f);
                EXPECT_EQ(number->range.skew, 1.0f);
                break;
            }
        }
    }

    auto* rateSync = dynamic_cast<juce::AudioParameterChoice*>(parameters[kRateSync]);
    ASSERT_NE(rateSync, nullptr);
    // There are nineteen divisions, so index 3, "1/1", is the rateSync default of 3/18.
    const juce::StringArray divisions{"8/1",  "4/1",   "2/1",   "1/1",  "1/2D", "1/2",  "1/2T",
                                      "1/4D", "1/4",   "1/4T",  "1/8D", "1/8",  "1/8T", "1/16D",
                                      "1/16", "1/16T", "1/32D", "1/32", "1/32T"};
    EXPECT_EQ(rateSync->choices, divisions);
}

TEST_F(ParameterTable, ParameterInfoRecordsAndInitialValues)
{
    Processor processor;
    const auto& infos = processor.getParameterInfos();
    ASSERT_EQ(static_cast<int>(infos.size()), numParameters);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        const auto& info = infos[static_cast<size_t>(i)];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(info.parameterIndex, i);
        EXPECT_EQ(info.name, expected.name);
        // Switches report 0, rateSync reports 18 (the last of its 19 indices) and numbers report
        // 1. Only the choice is an integer.
        EXPECT_EQ(info.maxValue,
                  expected.kind == Kind::switchParameter ? 0 : (expected.kind == Kind::choice ? 18 : 1));
        EXPECT_EQ(info.isInteger, expected.kind == Kind::choice);
        EXPECT_EQ(processor.getInitialParameterValue(i), expected.normalisedInitialValue);
        EXPECT_EQ(processor.getParameterInfoName(i), expected.name);
    }

    // The info record holds the division index itself, not the normalised value.
    EXPECT_EQ(infos[kRateSync].initialValue, 3.0f);
    // Indices outside 0..13 give an empty name and an initial value of 0.
    EXPECT_EQ(processor.getParameterInfoName(-1), "");
    EXPECT_EQ(processor.getParameterInfoName(14), "");
    EXPECT_EQ(processor.getInitialParameterValue(14), 0.0f);
    EXPECT_EQ(processor.getInitialParameterValue(-1), 0.0f);

    // The initial division value lies just below 1/6 and still selects "1/1".
    EXPECT_LT(processor.getInitialParameterValue(kRateSync), 1.0f / 6.0f);
    // Setting it through the host gives 0.16666666 × 18 ≈ 2.9999998, which the choice's
    // whole-number range snaps to the nearest index, 3.
    auto* rateSync = dynamic_cast<juce::AudioParameterChoice*>(processor.getParameters()[kRateSync]);
    rateSync->setValueNotifyingHost(processor.getInitialParameterValue(kRateSync));
    EXPECT_EQ(rateSync->getIndex(), 3);
}

TEST_F(ParameterTable, ValueTexts)
{
    using TextFunction = juce::String (*)(float, int);
    struct Case
    {
        TextFunction function;
        float value;
        int maximumLength;
        const char* expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rate shows (9^v − 1) / 8 × 20, so 0.5 gives (3 − 1) / 8 × 20 = 5.00. Crossover shows
    // (1.04121995^v − 1) / 0.04121995 × 990 + 10, so 0.5 gives about 500 and 1 gives 1000. A
    // positive maximum length cuts the text ("20.00" becomes "20."), while 0, −1 and 100 leave it
    // whole. NaN shows as 0.00.
    const Case cases[] = {
        {rateValueText, 0.0f, 0, "0.00"},
        {rateValueText, 0.5f, 0, "5.00"},
        {rateValueText, 1.0f, 0, "20.00"},
        {rateValueText, 1.0f, 3, "20."},
        {rateValueText, 1.0f, 100, "20.00"},
        {rateValueText, nan, 0, "0.00"},
        {tenfoldValueText, 0.7933f, 0, "7.93"},
        {tenfoldValueText, 0.7933f, 2, "7."},
        {tenfoldValueText, 0.7933f, -1, "7.93"},
        {tenfoldValueText, 1.0f, 0, "10.00"},
        {tenfoldValueText, 0.0f, 0, "0.00"},
        {crossoverValueText, 0.0f, 0, "10"},
        {crossoverValueText, 0.5f, 0, "500"},
        {crossoverValueText, 1.0f, 0, "1000"},
        {crossoverValueText, 1.0f, 2, "10"},
        {widthValueText, 0.5f, 0, "50"},
        {widthValueText, 1.0f, 0, "100"},
        {widthValueText, 1.0f, 1, "1"},
        {widthValueText, 0.005f, 0, "0"}, // 0.5 rounds to the even integer
        {widthValueText, 0.015f, 0, "2"}, // 1.5 rounds to the even integer
        {mixValueText, 0.0f, 0, "Dry: 100%, Wet: 0%"},
        {mixValueText, 0.58013f, 0, "Dry: 42%, Wet: 58%"},
        {mixValueText, 1.0f, 0, "Dry: 0%, Wet: 100%"},
        // The numbers are cut, the words are not: longer than the maximum.
        {mixValueText, 0.0f, 2, "Dry: 10%, Wet: 0%"},
        {mixValueText, 1.0f, 1, "Dry: 0%, Wet: 1%"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(c.function(c.value, c.maximumLength), c.expected) << c.value << " max " << c.maximumLength;
}

TEST_F(ParameterTable, HostTextGoesThroughTheValueTextFunctions)
{
    Processor processor;
    const auto& parameters = processor.getParameters();
    // For rateSync, 8/18 selects index 8, "1/4". Each line shows that getText reaches the
    // parameter's own text function.
    EXPECT_EQ(parameters[kRate]->getText(0.5f, 0), "5.00");
    EXPECT_EQ(parameters[kCrossoverFreq]->getText(1.0f, 0), "1000");
    EXPECT_EQ(parameters[kMix]->getText(0.25f, 0), "Dry: 75%, Wet: 25%");
    EXPECT_EQ(parameters[kWidth]->getText(0.3f, 0), "30");
    EXPECT_EQ(parameters[kRateSync]->getText(8.0f / 18.0f, 0), "1/4");
    EXPECT_EQ(parameters[kSyncOn]->getText(1.0f, 0), "On");
}

TEST_F(ParameterTable, TableTextsAreTheHostTexts)
{
    // The editor's value popups show the table's text: it must be what the host shows.
    Processor processor;
    const auto& parameters = processor.getParameters();
    // Each table entry's index picks its host parameter. The sampled values include 0.59454, the
    // rate default.
    for (const auto& facts : HostParameterTable::parameters)
        for (const float value : {0.0f, 0.1f, 0.25f, 0.5f, 0.59454f, 0.75f, 1.0f})
            EXPECT_EQ(valueTextFor(facts, value), parameters[facts.index]->getText(value, 0))
                << facts.name << " at " << value;
}

TEST_F(ParameterTable, DisplayNumbersMapBackToTheirValues)
{
    // Text to value undoes value to text, at both ends and in between, for every number.
    for (const auto& facts : HostParameterTable::parameters)
    {
        if (facts.kind != ParameterKind::number)
            continue;
        // Only numbers are checked, because switches and choices have no typed display value to
        // map back.
        const auto range = displayRangeOf(facts);
        EXPECT_NEAR(normalisedFromDisplay(facts, range.minimum), 0.0, 1.0e-6) << facts.name;
        EXPECT_NEAR(normalisedFromDisplay(facts, range.maximum), 1.0, 1.0e-6) << facts.name;
        for (const float value : {0.1f, 0.37727f, 0.5f, 0.9f})
        {
            // The mix is typed as its wet percentage.
            const auto shown = valueTextFor(facts, value);
            // For example, "Dry: 90%, Wet: 10%" becomes "10%", which reads as 10.
            const double typed =
                (shown.contains("Wet: ") ? shown.fromFirstOccurrenceOf("Wet: ", false, false) : shown)
                    .getDoubleValue();
            // The test compares texts, not values, because the text rounds. Crossover 0.37727
            // shows "379", and typing 379 gives back a value that also shows "379", though not
            // exactly 0.37727.
            EXPECT_EQ(valueTextFor(facts, static_cast<float>(normalisedFromDisplay(facts, typed))),
                      valueTextFor(facts, value))
                << facts.name << " at " << value;
        }
    }
}
