// The VST3 and the LV2 bundle are one plug-in: from a fresh start, with the same input, block size
// and settings, both give the same output, sample for sample. (In a host the two may differ by
// the rotor's phase alone, since the rotation runs free from the moment processing starts.)
#include "BundleHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 190; // about two seconds

struct Setting
{
    const char* name;
    float value;
};

// A change the host makes before a block.
struct Automation
{
    int block;
    Setting setting;
};

juce::AudioBuffer<float> testInput()
{
    juce::AudioBuffer<float> input(2, numBlocks * blockSize);
    juce::Random random(17);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const auto phase = 2.0 * juce::MathConstants<double>::pi * 180.0 * i / sampleRate;
            input.setSample(c, i,
                            0.3f * static_cast<float>(std::sin(phase + c)) +
                                0.2f * (random.nextFloat() * 2.0f - 1.0f));
        }
    return input;
}

// A fresh instance of one bundle, the settings made before the first block, then the whole
// input in blocks.
juce::AudioBuffer<float> render(BundleFormat format, const std::vector<Setting>& settings,
                                const std::vector<Automation>& automation)
{
    BundleHost host(format);
    juce::String error;
    auto instance = host.create(sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        ADD_FAILURE() << bundleFormatName(format) << ": " << error;
        return {};
    }
    instance->prepareToPlay(sampleRate, blockSize);

    auto set = [&](const Setting& setting)
    {
        auto* parameter = BundleHost::parameterNamed(*instance, setting.name);
        if (parameter == nullptr)
            ADD_FAILURE() << bundleFormatName(format) << ": no parameter " << setting.name;
        else
            parameter->setValueNotifyingHost(setting.value);
    };
    for (const auto& setting : settings)
        set(setting);

    auto output = testInput();
    juce::MidiBuffer midi;
    for (int block = 0; block < numBlocks; ++block)
    {
        for (const auto& change : automation)
            if (change.block == block)
                set(change.setting);
        juce::AudioBuffer<float> view(output.getArrayOfWritePointers(), 2, block * blockSize, blockSize);
        instance->processBlock(view, midi);
        midi.clear();
    }
    instance->releaseResources();
    return output;
}

// The first sample (channel, index) at which the two differ, or none.
std::string firstDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return "different lengths";
    for (int i = 0; i < a.getNumSamples(); ++i)
        for (int c = 0; c < a.getNumChannels(); ++c)
            if (a.getSample(c, i) != b.getSample(c, i))
                return "channel " + std::to_string(c) + ", sample " + std::to_string(i) + ": " +
                       std::to_string(a.getSample(c, i)) + " against " + std::to_string(b.getSample(c, i));
    return {};
}

struct ParityCase
{
    const char* name;
    std::vector<Setting> settings;
    std::vector<Automation> automation;
    // The settings reached the plug-in: the first blocks play with the effect off, so after the
    // first one (which fades out from the default "on") they pass the input unchanged.
    int blocksOff = 0;
};

class FormatParity : public ::testing::TestWithParam<ParityCase>
{
};
} // namespace

TEST_P(FormatParity, BothBundlesGiveTheSameSamples)
{
    const auto& c = GetParam();
    const auto vst3 = render(BundleFormat::vst3, c.settings, c.automation);
    const auto lv2 = render(BundleFormat::lv2, c.settings, c.automation);
    ASSERT_GT(vst3.getNumSamples(), 0);

    EXPECT_EQ(firstDifference(vst3, lv2), "") << c.name;
    const auto input = testInput();
    const int samplesOff = c.blocksOff * blockSize;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = blockSize; i < samplesOff; ++i)
            ASSERT_EQ(vst3.getSample(channel, i), input.getSample(channel, i)) << c.name << ": effect off";
    // The effect played: the output is not the input.
    EXPECT_NE(firstDifference(vst3, input), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Settings, FormatParity,
                         ::testing::Values(ParityCase{"Defaults", {}, {}},
                                           // Every parameter away from its default; the effect starts off and
                                           // is switched on while the audio runs (a fade in).
                                           ParityCase{"EveryParameterMoved",
                                                      {{"onBypass", 0.0f},
                                                       {"reverseOn", 1.0f},
                                                       {"rate", 0.3125f},
                                                       {"rateSync", 11.0f / 18.0f},
                                                       {"depth", 0.125f},
                                                       {"distance", 0.25f},
                                                       {"intensity", 0.375f},
                                                       {"crossoverShiftOn", 1.0f},
                                                       {"crossoverFreq", 0.625f},
                                                       {"mix", 0.875f},
                                                       {"level", 0.4375f},
                                                       {"width", 0.9375f},
                                                       {"stereoOn", 1.0f},
                                                       {"syncOn", 1.0f}},
                                                      {{10, {"onBypass", 1.0f}}},
                                                      10}),
                         [](const auto& test) { return std::string(test.param.name); });
