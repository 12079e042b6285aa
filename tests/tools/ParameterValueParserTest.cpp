/*
 * Checks ParameterValueParser against the processor that Renderer::createCavindelProcessor builds.
 * It covers: looking up a parameter by name or id; parsing values in display units (with optional
 * unit suffixes), switch words, or normalised form; refusing bad values with a reason; and
 * describe's listing. The fixture builds a fresh processor for each test. Each parse result is
 * then checked through the parameter's own getText or through the shared mapping functions from
 * ParameterMappings.
 */
#include "ParameterValueParser.h"
#include "Renderer.h"

#include "engine/ParameterMappings.h"

#include <gtest/gtest.h>

namespace
{
class ParameterValueParserTest : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioProcessor> processor_ = Renderer::createCavindelProcessor();

    // Looks a parameter up through the parser itself and records a failure naming it when the
    // lookup misses.
    juce::AudioProcessorParameter& parameter(const char* name)
    {
        auto* p = ParameterValueParser::find(*processor_, name);
        EXPECT_NE(p, nullptr) << name;
        return *p;
    }
};
} // namespace

// All fourteen names must resolve. The id must reach the same object as "rate", and a lookup that
// differs from a name only in case must find nothing.
TEST_F(ParameterValueParserTest, FindsEveryParameterByNameAndId)
{
    const char* names[] = {
        "onBypass",         "reverseOn",     "rate", "rateSync", "depth", "distance", "intensity",
        "crossoverShiftOn", "crossoverFreq", "mix",  "level",    "width", "stereoOn", "syncOn"};
    for (const char* name : names)
        EXPECT_NE(ParameterValueParser::find(*processor_, name), nullptr) << name;
    EXPECT_EQ(ParameterValueParser::find(*processor_, "FCvd_000200"), &parameter("rate"));
    EXPECT_EQ(ParameterValueParser::find(*processor_, "Rate"), nullptr); // names are exact
    EXPECT_EQ(ParameterValueParser::find(*processor_, "speed"), nullptr);
}

// Display units come back as the text the host shows for the resulting value.
TEST_F(ParameterValueParserTest, DisplayUnitsRoundTripThroughTheHostText)
{
    struct Case
    {
        const char* name;
        const char* input;
        const char* shownText;
    };
    // Inputs carry the suffixes Hz and %. The mix value is shown as both its dry and wet shares,
    // so 60 reads "Dry: 40%, Wet: 60%".
    const Case cases[] = {
        {"rate", "5.2", "5.20"},
        {"rate", "0", "0.00"},
        {"rate", "20", "20.00"},
        {"rate", "7.5Hz", "7.50"},
        {"crossoverFreq", "800", "800"},
        {"crossoverFreq", "10", "10"},
        {"crossoverFreq", "1000", "1000"},
        {"depth", "7.5", "7.50"},
        {"level", "10", "10.00"},
        {"width", "80", "80"},
        {"width", "35%", "35"},
        {"mix", "60", "Dry: 40%, Wet: 60%"},
        {"rateSync", "1/4", "1/4"},
        {"rateSync", "1/32T", "1/32T"},
        {"rateSync", "8/1", "8/1"},
    };
    for (const auto& c : cases)
    {
        auto& p = parameter(c.name);
        const auto result = ParameterValueParser::parse(p, c.input, false);
        ASSERT_TRUE(result.ok()) << c.name << "=" << c.input << ": " << result.error;
        // A maximum length of 0 is passed to getText, and the shown text must match exactly.
        EXPECT_EQ(p.getText(result.normalisedValue, 0), c.shownText) << c.name << "=" << c.input;
    }
}

TEST_F(ParameterValueParserTest, MappingsMatchTheSharedFormulas)
{
    // Five hertz has to land at normalised 0.5 and map back through freeRateHz to within 0.0001
    // Hz.
    const auto rate = ParameterValueParser::parse(parameter("rate"), "5", false);
    ASSERT_TRUE(rate.ok());
    EXPECT_NEAR(freeRateHz(rate.normalisedValue), 5.0f, 1.0e-4f);
    EXPECT_NEAR(rate.normalisedValue, 0.5f, 1.0e-6f);

    const auto crossover = ParameterValueParser::parse(parameter("crossoverFreq"), "250", false);
    ASSERT_TRUE(crossover.ok());
    EXPECT_NEAR(crossoverFrequencyHz(crossover.normalisedValue), 250.0f, 0.01f);
}

TEST_F(ParameterValueParserTest, SwitchesTakeTheUsualWords)
{
    auto& p = parameter("syncOn");
    // Switch words are taken regardless of case ("ON" counts), and they must give exactly 1 or 0.
    for (const char* on : {"1", "on", "ON", "true", "yes"})
        EXPECT_EQ(ParameterValueParser::parse(p, on, false).normalisedValue, 1.0f) << on;
    for (const char* off : {"0", "off", "false", "no"})
    {
        const auto result = ParameterValueParser::parse(p, off, false);
        EXPECT_TRUE(result.ok()) << off;
        EXPECT_EQ(result.normalisedValue, 0.0f) << off;
    }
}

TEST_F(ParameterValueParserTest, NormalisedValuesAreTakenAsTheyAre)
{
    // In normalised mode the text is taken as the 0-to-1 value itself, with no unit mapping.
    const auto result = ParameterValueParser::parse(parameter("rate"), "0.25", true);
    ASSERT_TRUE(result.ok());
    EXPECT_FLOAT_EQ(result.normalisedValue, 0.25f);
}

TEST_F(ParameterValueParserTest, RefusesValuesThatAreNotValuesOrOutOfRange)
{
    struct Case
    {
        const char* name;
        const char* input;
        bool normalised;
        const char* expectedInError;
    };
    // "7.5Hz" is accepted, but "5.2kHz" is not a number. In normalised mode the range is 0 to 1
    // whatever the parameter's own units.
    const Case cases[] = {
        {"rate", "21", false, "outside"},
        {"rate", "-0.1", false, "outside"},
        {"rate", "fast", false, "not a number"},
        {"rate", "nan", false, "not a number"},
        {"rate", "5.2kHz", false, "not a number"},
        {"crossoverFreq", "5", false, "outside"},
        {"crossoverFreq", "1001", false, "outside"},
        {"depth", "10.5", false, "outside"},
        {"mix", "101", false, "outside"},
        {"width", "-1", false, "outside"},
        {"syncOn", "2", false, "takes 1/0"},
        {"syncOn", "maybe", false, "takes 1/0"},
        {"rateSync", "1/3", false, "not one of the choices"},
        {"rateSync", "3", false, "not one of the choices"},
        {"rate", "1.5", true, "outside 0 to 1"},
        {"rate", "-0.01", true, "outside 0 to 1"},
        {"rate", "half", true, "not a number"},
    };
    for (const auto& c : cases)
    {
        const auto result = ParameterValueParser::parse(parameter(c.name), c.input, c.normalised);
        EXPECT_FALSE(result.ok()) << c.name << "=" << c.input << " accepted";
        EXPECT_TRUE(result.error.contains(c.expectedInError))
            << c.name << "=" << c.input << ": " << result.error;
    }
}

TEST_F(ParameterValueParserTest, DescribeListsEveryParameter)
{
    const auto text = ParameterValueParser::describe(*processor_);
    // Once trailing whitespace is trimmed, the description must have exactly one line per
    // parameter of the processor.
    EXPECT_EQ(juce::StringArray::fromLines(text.trimEnd()).size(), processor_->getParameters().size());
    EXPECT_TRUE(text.contains("crossoverFreq"));
    EXPECT_TRUE(text.contains("1/32T"));
}
