// The built VST3 and LV2 bundles, loaded through the framework's plug-in hosting, never allocate
// nor wait for a lock on the audio thread: not in plain blocks, not when automation arrives, not
// while the on/off switch fades, and not while another thread switches programs or restores the
// state. What the audio thread calls is counted by this program's own malloc and mutex functions
// (AudioThreadProbe), which also stand in for the plug-in's.
//
// No heap call at all may happen in a block, inside processBlock or in the wrapper's work around
// it (parameter delivery, mapping the host's buses onto the processor's channels). The framework's
// callback lock, which both wrappers take once around processBlock, is the only mutex taken inside
// it. The VST3 wrapper only tries it: its audio thread waits for no other thread, and a block whose
// try finds the lock held (a bulk change suspending or resuming processing) is silence, without
// processBlock. The LV2 wrapper locks it, and only it may have to wait. Outside it the framework's
// parameter delivery takes the listener lock of each parameter that changed, never waiting here.
// Calls that the host classes compiled into this program make for themselves on the audio thread
// (the LV2 host's message queue for an editor grows once, for example) are reported apart.
#include "ProbedAudioThread.h"
#include "integration/BundleHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;

class BundleRealtime : public ::testing::TestWithParam<BundleFormat>
{
protected:
    void SetUp() override
    {
        host_ = std::make_unique<BundleHost>(GetParam());
        ASSERT_TRUE(host_->found()) << bundleFormatName(GetParam());
        juce::String error;
        instance_ = host_->create(sampleRate, ProbedAudioThread::defaultBlockSize, error);
        ASSERT_NE(instance_, nullptr) << error;
        instance_->prepareToPlay(sampleRate, ProbedAudioThread::defaultBlockSize);

        audio_ = std::make_unique<ProbedAudioThread>(
            [this](juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
            { instance_->processBlock(buffer, midi); });
        ASSERT_NE(audio_->findFrameworkLock(), nullptr) << "a plain block takes exactly one mutex";

        // The first parameter delivered on a thread makes the loader set up the plug-in's
        // thread-local storage for that thread (the VST3 wrapper keeps a thread-local flag): a
        // host's audio thread does that once in its life, so it happens here, before counting.
        auto& width = parameter("width");
        audio_->play(2, [&](int block) { width.setValue(block == 0 ? 0.25f : 0.5f); });
        audio_->clear();
    }

    void TearDown() override
    {
        audio_.reset();
        if (instance_ != nullptr)
            instance_->releaseResources();
        instance_.reset();
        host_.reset();
    }

    juce::AudioProcessorParameter& parameter(const char* name)
    {
        auto* p = BundleHost::parameterNamed(*instance_, name);
        if (p == nullptr)
            throw std::runtime_error(std::string("no parameter ") + name);
        return *p;
    }

    // A change made on the message thread, handed to the plug-in by a few blocks.
    void setOnMessageThread(const char* name, float value)
    {
        parameter(name).setValueNotifyingHost(value);
        audio_->play(2);
        audio_->clear();
    }

    void expectRealtimeSafe(const char* what)
    {
        const auto& blocks = audio_->blocks();
        ASSERT_FALSE(blocks.empty()) << what;
        int unsafe = 0;
        int firstUnsafe = -1;
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            const auto& b = blocks[i];
            const bool callbackLockAsDesigned =
                onlyTriesTheCallbackLock()
                    ? b.frameworkLockTries == 1 && b.frameworkLockEntries == 1 - b.frameworkLockRefusals &&
                          b.waits == 0
                    : b.frameworkLockEntries == 1 && b.waits == b.frameworkLockWaits;
            const bool safe = !b.overflowed && callbackLockAsDesigned && b.locksInside == 0 &&
                              b.heapCalls == 0 && b.releases == 0;
            if (!safe && unsafe++ == 0)
                firstUnsafe = static_cast<int>(i);
        }

        const auto total = audio_->total();
        std::printf(
            "[figures] %s, %s: %zu blocks. Plug-in: heap calls %d, frees %d, mutex locks %d, waits %d "
            "(on its callback lock %d), tries %d (refused %d); inside processBlock: heap calls %d, "
            "frees %d, locks %d. Host classes: heap calls %d, frees %d, locks %d, waits %d\n",
            bundleFormatName(GetParam()), what, blocks.size(), total.heapCalls, total.releases, total.locks,
            total.waits, total.frameworkLockWaits, total.tries, total.frameworkLockRefusals,
            total.heapCallsInside, total.releasesInside, total.locksInside, total.hostHeapCalls,
            total.hostReleases, total.hostLocks, total.hostWaits);

        if (firstUnsafe >= 0)
        {
            const auto& b = blocks[static_cast<size_t>(firstUnsafe)];
            ADD_FAILURE() << what << ": " << unsafe << " of " << blocks.size()
                          << " blocks not real-time safe; block " << firstUnsafe << ": heap calls "
                          << b.heapCalls << ", frees " << b.releases << ", inside processBlock heap calls "
                          << b.heapCallsInside << ", frees " << b.releasesInside << ", locks " << b.locks
                          << " (inside processBlock " << b.locksInside << "), waits " << b.waits
                          << " (on the callback lock " << b.frameworkLockWaits << "), callback lock taken "
                          << b.frameworkLockEntries << " times, tried " << b.frameworkLockTries
                          << " times (refused " << b.frameworkLockRefusals << ")"
                          << (b.overflowed ? ", record overflowed" : "");
        }
    }

    static bool onlyTriesTheCallbackLock() { return GetParam() == BundleFormat::vst3; }

    static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

    std::unique_ptr<BundleHost> host_;
    std::unique_ptr<juce::AudioPluginInstance> instance_;
    std::unique_ptr<ProbedAudioThread> audio_;
};

struct ParameterChange
{
    const char* name;
    float first;
    float second;
};

// Every parameter, moved back and forth between two values (the switches on and off, the
// division choice between "1/4" and "1/1").
constexpr ParameterChange everyParameter[] = {
    {"onBypass", 0.0f, 1.0f},      {"reverseOn", 1.0f, 0.0f},
    {"rate", 0.2f, 0.8f},          {"rateSync", 8.0f / 18.0f, 3.0f / 18.0f},
    {"depth", 0.2f, 0.8f},         {"distance", 0.2f, 0.8f},
    {"intensity", 0.2f, 0.8f},     {"crossoverShiftOn", 1.0f, 0.0f},
    {"crossoverFreq", 0.2f, 0.8f}, {"mix", 0.2f, 0.8f},
    {"level", 0.2f, 0.8f},         {"width", 0.2f, 0.8f},
    {"stereoOn", 1.0f, 0.0f},      {"syncOn", 1.0f, 0.0f}};
constexpr int numParameters = static_cast<int>(std::size(everyParameter));
} // namespace

TEST_P(BundleRealtime, PlainBlocks)
{
    audio_->play(1000);
    expectRealtimeSafe("plain blocks");
    if (onlyTriesTheCallbackLock())
        EXPECT_EQ(audio_->total().locks, 0) << "a VST3 block with nothing to deliver locks no mutex";
}

TEST_P(BundleRealtime, BlocksAfterAChangeOfEachParameterOnTheAudioThread)
{
    // Automation arrives on the audio thread, between blocks.
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (const auto& change : everyParameter)
        parameters.push_back(&parameter(change.name));

    audio_->play(numParameters * 40,
                 [&](int block)
                 {
                     const auto& change = everyParameter[block % numParameters];
                     const bool second = (block / numParameters) % 2 == 1;
                     parameters[static_cast<size_t>(block % numParameters)]->setValue(second ? change.second
                                                                                             : change.first);
                 });
    expectRealtimeSafe("blocks after a change of each parameter");
}

TEST_P(BundleRealtime, TheOnOffCrossfade)
{
    auto& onBypass = parameter("onBypass");
    audio_->play(12, [&](int block) { onBypass.setValue(block < 6 ? 0.0f : 1.0f); });
    EXPECT_FALSE(audio_->lastBlockPassedUnchanged()) << "on again";
    audio_->play(6, [&](int) { onBypass.setValue(0.0f); });
    EXPECT_TRUE(audio_->lastBlockPassedUnchanged()) << "faded out";
    expectRealtimeSafe("the on/off crossfade");
}

TEST_P(BundleRealtime, AProgramSwitchFromAnotherThread)
{
    ASSERT_GE(instance_->getNumPrograms(), 4);
    // Program 3 plays with the effect off, program 0 with it on.
    instance_->setCurrentProgram(3);
    setOnMessageThread("onBypass", 0.0f);
    instance_->setCurrentProgram(0);
    audio_->play(2);
    ASSERT_FALSE(audio_->lastBlockPassedUnchanged());
    audio_->clear();

    audio_->playDuring(
        [&]
        {
            for (const int program : {3, 0, 3, 0, 3})
            {
                instance_->setCurrentProgram(program);
                pause();
            }
        },
        20);
    EXPECT_TRUE(audio_->lastBlockPassedUnchanged()) << "program 3 is off";
    expectRealtimeSafe("program switches from another thread");
}

TEST_P(BundleRealtime, AStateRestoreFromAnotherThread)
{
    juce::MemoryBlock effectOff, effectOn;
    setOnMessageThread("onBypass", 0.0f);
    instance_->getStateInformation(effectOff);
    setOnMessageThread("onBypass", 1.0f);
    instance_->getStateInformation(effectOn);

    audio_->playDuring(
        [&]
        {
            for (const auto* state : {&effectOff, &effectOn, &effectOff, &effectOn, &effectOff})
            {
                instance_->setStateInformation(state->getData(), static_cast<int>(state->getSize()));
                pause();
            }
        },
        20);
    EXPECT_TRUE(audio_->lastBlockPassedUnchanged()) << "the last state restored is off";
    expectRealtimeSafe("state restores from another thread");
}

INSTANTIATE_TEST_SUITE_P(Bundles, BundleRealtime, ::testing::Values(BundleFormat::vst3, BundleFormat::lv2),
                         [](const auto& test) { return std::string(bundleFormatName(test.param)); });
