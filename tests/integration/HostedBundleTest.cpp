// The built VST3 and LV2 bundles, loaded through the framework's plug-in hosting classes as a
// host would load them: found, described, processing audio, saving and restoring state.
#include "BundleHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Format = BundleFormat;

// Gives each instantiated test its name suffix from bundleFormatName, so a failing run shows which
// bundle format it loaded.
std::string formatName(const ::testing::TestParamInfo<Format>& info)
{
    return bundleFormatName(info.param);
}

// Each test gets a fresh BundleHost for the one format it is parameterised with. SetUp checks that
// the built bundle is on disk before anything is loaded.
class HostedBundleTest : public ::testing::TestWithParam<Format>
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        // A VST3 bundle is checked as a directory, and an LV2 bundle by its manifest.ttl. A failed
        // ASSERT prints the path and ends the test before any host is built.
        if (GetParam() == Format::vst3)
            ASSERT_TRUE(BuiltBundles::vst3Bundle().isDirectory())
                << BuiltBundles::vst3Bundle().getFullPathName();
        else
            ASSERT_TRUE(BuiltBundles::lv2Bundle().getChildFile("manifest.ttl").existsAsFile())
                << BuiltBundles::lv2Bundle().getFullPathName();
        // The host is built only after the bundle check passes. found() must then hold, because
        // description() and create() rely on a located plug-in.
        host_ = std::make_unique<BundleHost>(GetParam());
        ASSERT_TRUE(host_->found());
    }

    const juce::PluginDescription& description() const { return host_->description(); }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        // On failure create leaves the null instance and fills error. EXPECT is used because
        // gtest's ASSERT cannot appear in a function returning a value, so each caller follows
        // with its own ASSERT_NE.
        auto instance = host_->create(sampleRate, blockSize, error);
        EXPECT_NE(instance, nullptr) << error;
        return instance;
    }

    static juce::AudioProcessorParameter* parameterNamed(juce::AudioProcessor& processor,
                                                         const juce::String& name)
    {
        return BundleHost::parameterNamed(processor, name);
    }

    // The input is a 330 Hz sine of amplitude 0.25 plus noise of up to 0.1, which keeps peaks
    // within 0.35. The noise sign flips on channels after the first, so stereo channels differ.
    // Seed 42 makes every run and every call identical, and the 48000 divisor matches sampleRate.
    static juce::AudioBuffer<float> testInput(int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> buffer(numChannels, numSamples);
        juce::Random random(42);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample(
                    c, i,
                    0.25f * std::sin(2.0f * juce::MathConstants<float>::pi * 330.0f * (float)i / 48000.0f) +
                        0.1f * (random.nextFloat() * 2.0f - 1.0f) * (c == 0 ? 1.0f : -1.0f));
        return buffer;
    }

    // Runs the input through in blocks; returns the output channels.
    static juce::AudioBuffer<float> process(juce::AudioPluginInstance& instance,
                                            const juce::AudioBuffer<float>& input, int numOutputs)
    {
        // The working buffer must hold as many channels as the wider side needs. For example, mono
        // in and stereo out, where the plug-in reports 1 input and 2 outputs, gives 2 channels.
        const int channels =
            juce::jmax(input.getNumChannels(), numOutputs, instance.getTotalNumInputChannels(),
                       instance.getTotalNumOutputChannels());
        juce::AudioBuffer<float> block(channels, blockSize);
        juce::AudioBuffer<float> output(numOutputs, input.getNumSamples());
        juce::MidiBuffer midi;
        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            // The last block can be short. One second at 48000 samples is 93 full blocks of 512,
            // and then a final block of 384.
            const int n = juce::jmin(blockSize, input.getNumSamples() - start);
            // Channels beyond the input's, and samples left over from the previous block, start
            // silent instead of repeating the last output.
            block.clear();
            for (int c = 0; c < input.getNumChannels(); ++c)
                block.copyFrom(c, 0, input, c, start, n);
            // The view shares block's channel pointers but reports only n samples, so the plug-in
            // processes exactly this block in place, with no copy.
            juce::AudioBuffer<float> view(block.getArrayOfWritePointers(), channels, n);
            instance.processBlock(view, midi);
            // processBlock may leave events in the MIDI buffer, so it is emptied to keep them from
            // being fed into the next block.
            midi.clear();
            for (int c = 0; c < numOutputs; ++c)
                output.copyFrom(c, start, view, c, 0, n);
        }
        return output;
    }

    std::unique_ptr<BundleHost> host_;
};
} // namespace

TEST_P(HostedBundleTest, IsDescribedAsTheProduct)
{
    const auto& d = description();
    EXPECT_EQ(d.name, BuiltBundles::productName);
    EXPECT_EQ(d.manufacturerName, BuiltBundles::manufacturer);
    EXPECT_FALSE(d.isInstrument);
    EXPECT_EQ(d.numInputChannels, 2);
    EXPECT_EQ(d.numOutputChannels, 2);
    // VST3 names its categories; the LV2 bundle declares the modulator class, which the host
    // shows by its label.
    if (GetParam() == Format::vst3)
        EXPECT_EQ(d.category, "Fx|Modulation");
    else
        EXPECT_EQ(d.category, "Modulator Plugin");
}

TEST_P(HostedBundleTest, ShowsTheFourteenParametersInOrder)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    const auto expected = BuiltBundles::parameterNames();
    // The format wrappers add parameters of their own (a bypass switch tied to the host's
    // enable port, a program selector); ours are the fourteen others, in index order.
    juce::StringArray ours, added;
    // Each parameter name is sorted into ours or added, keeping the plug-in's index order within
    // each list.
    for (auto* p : instance->getParameters())
    {
        const auto name = p->getName(128);
        (expected.contains(name) ? ours : added).add(name);
    }
    // StringArray equality compares element by element, so the fourteen must also come in the
    // expected order.
    EXPECT_EQ(ours, expected);
    for (const auto& name : added)
        EXPECT_TRUE(name.containsIgnoreCase("bypass") || name.containsIgnoreCase("program"))
            << "unexpected parameter " << name;
}

TEST_P(HostedBundleTest, ProcessesAudioInEverySupportedLayout)
{
    struct Layout
    {
        const char* what;
        juce::AudioChannelSet input;
        juce::AudioChannelSet output;
    };
    const Layout layouts[] = {
        {"mono to mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()},
        {"mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo()},
        {"stereo to stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()}};
    int processed = 0;

    for (const auto& layout : layouts)
    {
        auto instance = createInstance();
        ASSERT_NE(instance, nullptr);
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add(layout.input);
        buses.outputBuses.add(layout.output);
        // setBusesLayout reports whether the plug-in accepted the layout. Only VST3, or a stereo
        // input, is required to accept.
        const bool accepted = instance->setBusesLayout(buses);
        // VST3 negotiates all three layouts; an LV2 bundle has the fixed ports it was built
        // with (stereo to stereo).
        if (GetParam() == Format::vst3 || layout.input == juce::AudioChannelSet::stereo())
        {
            ASSERT_TRUE(accepted) << layout.what;
        }
        if (!accepted)
            continue;

        instance->prepareToPlay(sampleRate, blockSize);
        // This is one second of audio, 48000 samples, with one channel per input of the layout.
        const auto input = testInput(layout.input.size(), static_cast<int>(sampleRate));
        const auto output = process(*instance, input, layout.output.size());
        instance->releaseResources();
        ++processed;

        double energy = 0.0, difference = 0.0;
        bool finite = true;
        for (int c = 0; c < output.getNumChannels(); ++c)
            for (int i = 0; i < output.getNumSamples(); ++i)
            {
                const float y = output.getSample(c, i);
                finite = finite && std::isfinite(y);
                energy += y * y;
                // Output channel c is compared with input channel c, or with the last input
                // channel when the input has fewer. A mono input is therefore compared against
                // both stereo outputs.
                const float x = input.getSample(juce::jmin(c, input.getNumChannels() - 1), i);
                difference += (y - x) * (y - x);
            }
        EXPECT_TRUE(finite) << layout.what;
        // The stereo input alone carries roughly 0.25² / 2 × 48000 = 1500 of energy per channel,
        // so a total of 1.0 only rules out near silence.
        EXPECT_GT(energy, 1.0) << layout.what << ": the effect lets sound through";
        // The required change scales with the output's own energy, so a quiet output is not failed
        // for being quiet.
        EXPECT_GT(difference, 1.0e-3 * energy) << layout.what << ": the effect is on and changes the sound";
    }
    // LV2 only has to process the stereo-to-stereo case, while VST3 must process all three
    // layouts.
    EXPECT_GE(processed, GetParam() == Format::vst3 ? 3 : 1);
}

TEST_P(HostedBundleTest, StateRestoresEveryParameterInASecondInstance)
{
    auto first = createInstance();
    ASSERT_NE(first, nullptr);
    first->prepareToPlay(sampleRate, blockSize);

    // Every parameter away from its default, including the switches and the division choice.
    const std::pair<const char*, float> settings[] = {
        {"onBypass", 0.0f},        {"reverseOn", 1.0f}, {"rate", 0.3125f},     {"rateSync", 8.0f / 18.0f},
        {"depth", 0.125f},         {"distance", 0.25f}, {"intensity", 0.375f}, {"crossoverShiftOn", 1.0f},
        {"crossoverFreq", 0.625f}, {"mix", 0.875f},     {"level", 0.4375f},    {"width", 0.9375f},
        {"stereoOn", 1.0f},        {"syncOn", 1.0f}};
    for (const auto& [name, value] : settings)
    {
        auto* p = parameterNamed(*first, name);
        ASSERT_NE(p, nullptr) << name;
        // Values are normalised to 0–1. Notifying the host is how the hosting wrapper passes them
        // toward the plug-in.
        p->setValueNotifyingHost(value);
    }
    // Hosts deliver parameter changes with the audio; one block hands them to the plug-in.
    process(*first, testInput(2, blockSize), 2);

    juce::MemoryBlock state;
    first->getStateInformation(state);
    // An empty state would make the restore below meaningless, so the test stops here if there is
    // nothing to restore.
    ASSERT_GT(state.getSize(), 0u);

    auto second = createInstance();
    ASSERT_NE(second, nullptr);
    second->prepareToPlay(sampleRate, blockSize);
    second->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    process(*second, testInput(2, blockSize), 2);
    // Running the message loop for 50 ms lets anything the restored instance posts to the message
    // thread land before its values are read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);

    for (const auto& [name, value] : settings)
    {
        auto* p = parameterNamed(*second, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_NEAR(p->getValue(), value, 1.0e-5f) << name;
        // Displayed text is compared as well, so a restored choice or switch must show the same
        // label, not just a nearby number.
        EXPECT_EQ(p->getCurrentValueAsText(), parameterNamed(*first, name)->getCurrentValueAsText()) << name;
    }

    // And the restored instance writes the same state back.
    juce::MemoryBlock again;
    second->getStateInformation(again);
    const auto a = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    auto b = juce::AudioProcessor::getXmlFromBinary(again.getData(), static_cast<int>(again.getSize()));
    // If either state does not decode as XML, the round-trip comparison is skipped; the value
    // checks above still apply.
    if (a != nullptr && b != nullptr)
    {
        EXPECT_TRUE(a->isEquivalentTo(b.get(), false));
    }
    first->releaseResources();
    second->releaseResources();
}

// Every test above runs once for VST3 and once for LV2.
INSTANTIATE_TEST_SUITE_P(Bundles, HostedBundleTest, ::testing::Values(Format::vst3, Format::lv2), formatName);
