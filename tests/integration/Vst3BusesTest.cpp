// The built VST3 bundle's audio buses as a host scanner counts them: one main input and one main
// output, no auxiliary (side-chain) bus, and the layouts the effect runs in.
#include "BuiltBundles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// Scans the built bundle with JUCE's VST3 format and instantiates it at 48 kHz with 512-sample
// blocks. Any count of descriptions other than exactly one gives null, so a bundle holding no
// plug-in or several fails the caller's assertion instead of one being picked.
std::unique_ptr<juce::AudioPluginInstance> createVst3Instance()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile(descriptions, BuiltBundles::vst3Bundle().getFullPathName());
    if (descriptions.size() != 1)
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription(*descriptions[0], 48000.0, 512, error);
}
} // namespace

TEST(Vst3BusesTest, OneMainInputAndOneMainOutput)
{
    auto instance = createVst3Instance();
    ASSERT_NE(instance, nullptr) << BuiltBundles::vst3Bundle().getFullPathName();

    // The count is asserted before getBus(isInput, 0), so a missing bus stops the test here rather
    // than going on to dereference the null JUCE returns for an out-of-range bus.
    for (const bool isInput : {true, false})
    {
        ASSERT_EQ(instance->getBusCount(isInput), 1) << (isInput ? "inputs" : "outputs");
        const auto* bus = instance->getBus(isInput, 0);
        EXPECT_EQ(bus->getName(), isInput ? "Input" : "Output");
        EXPECT_EQ(bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE(bus->isEnabled());
    }
}

TEST(Vst3BusesTest, RunsMonoToMonoMonoToStereoAndStereoToStereoOnly)
{
    auto instance = createVst3Instance();
    ASSERT_NE(instance, nullptr);

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const struct
    {
        juce::AudioChannelSet input, output;
        bool supported;
    } cases[] = {
        {mono, mono, true},
        {mono, stereo, true},
        {stereo, stereo, true},
        {stereo, mono, false},
    };
    // Each layout has exactly one input and one output bus, matching the counts checked above. Of
    // the four pairings, only stereo in to mono out is expected to be refused.
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(c.output);
        EXPECT_EQ(instance->checkBusesLayoutSupported(layout), c.supported)
            << c.input.getDescription() << " to " << c.output.getDescription();
    }
}
