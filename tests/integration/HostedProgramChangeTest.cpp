// A program chosen through a VST3 host's program parameter, loaded through the framework's VST3
// hosting as a host loads the built bundle: the host must show the values the program brought,
// which are the values the plug-in plays and saves. A host that kept its own earlier values
// disagreed with the saved state: restoring that state then "changed" the host's values.
#include "BundleHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numPrograms = 12;

// Every program starts with the effect on and the mix at its default.
constexpr float programMix = 0.58013f;
// What the host sets before it changes the program: the effect off, another mix.
constexpr float hostOnBypass = 0.3f;
constexpr float hostMix = 0.2f;

float programParameterValue(int program)
{
    return (static_cast<float>(program) + 0.5f) / static_cast<float>(numPrograms);
}

struct Sequence
{
    const char* what;
    // Hosts set values from their interface's thread or from another one (automation,
    // scripts); values from another thread reach the plug-in when the host next hands them on,
    // at the latest when it reads the state.
    bool fromAnotherThread;
};

void PrintTo(const Sequence& sequence, std::ostream* os)
{
    *os << sequence.what;
}

class HostedProgramChangeTest : public ::testing::TestWithParam<Sequence>
{
protected:
    void SetUp() override
    {
        host_ = std::make_unique<BundleHost>(BundleFormat::vst3);
        ASSERT_TRUE(host_->found());
        juce::String error;
        instance_ = host_->create(sampleRate, blockSize, error);
        ASSERT_NE(instance_, nullptr) << error;
        instance_->prepareToPlay(sampleRate, blockSize);
        onBypass_ = BundleHost::parameterNamed(*instance_, "onBypass");
        mix_ = BundleHost::parameterNamed(*instance_, "mix");
        program_ = BundleHost::parameterNamed(*instance_, "Program");
        ASSERT_NE(onBypass_, nullptr);
        ASSERT_NE(mix_, nullptr);
        ASSERT_NE(program_, nullptr) << "the host offers no program parameter";
    }

    void TearDown() override
    {
        if (instance_ != nullptr)
            instance_->releaseResources();
        instance_.reset();
        host_.reset();
    }

    // The host's own writes, in the order a host (or pluginval's fuzzing) makes them.
    void hostSets(std::initializer_list<std::pair<juce::AudioProcessorParameter*, float>> values)
    {
        const auto setAll = [&]
        {
            for (const auto& [parameter, value] : values)
                parameter->setValue(value);
        };
        if (GetParam().fromAnotherThread)
            std::thread(setAll).join();
        else
            setAll();
    }

    juce::MemoryBlock readState()
    {
        juce::MemoryBlock state;
        instance_->getStateInformation(state);
        return state;
    }

    std::unique_ptr<BundleHost> host_;
    std::unique_ptr<juce::AudioPluginInstance> instance_;
    juce::AudioProcessorParameter* onBypass_ = nullptr;
    juce::AudioProcessorParameter* mix_ = nullptr;
    juce::AudioProcessorParameter* program_ = nullptr;
};

std::string sequenceName(const ::testing::TestParamInfo<Sequence>& info)
{
    return info.param.fromAnotherThread ? "FromAnotherThread" : "FromTheHostsThread";
}
} // namespace

TEST_P(HostedProgramChangeTest, HostShowsTheChosenProgramsValuesAndTheStateAgrees)
{
    // The effect switched off and the mix moved in program 0, then program 5 chosen.
    hostSets({{onBypass_, hostOnBypass}, {mix_, hostMix}, {program_, programParameterValue(5)}});
    const auto state = readState();

    EXPECT_GE(onBypass_->getValue(), 0.5f) << "the host still shows program 0's footswitch";
    EXPECT_NEAR(mix_->getValue(), programMix, 1.0e-5f) << "the host still shows program 0's mix";

    // pluginval's check: other values set, the state restored, the host's values come back.
    hostSets({{onBypass_, 0.0f}, {mix_, 0.9f}});
    instance_->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_GE(onBypass_->getValue(), 0.5f);
    EXPECT_NEAR(mix_->getValue(), programMix, 1.0e-5f);

    // Program 0 kept what the host set in it.
    hostSets({{program_, programParameterValue(0)}});
    readState();
    EXPECT_LT(onBypass_->getValue(), 0.5f);
    EXPECT_NEAR(mix_->getValue(), hostMix, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P(Vst3, HostedProgramChangeTest,
                         ::testing::Values(Sequence{"from the host's thread", false},
                                           Sequence{"from another thread", true}),
                         sequenceName);
