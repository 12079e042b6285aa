// The processor's own audio-thread work, counted with nothing of a wrapper around it: its
// parameter listener (hosts deliver automation on the audio thread) and processBlock make no heap
// call and take no lock at all, also while the editor's A/B switch runs on the message thread.
// No host can ask for an A/B switch, so unlike the bundle cases this one plays the processor
// directly, with a callback that does what the framework's wrappers do around processBlock: take
// the callback lock and play silence while processing is suspended.
#include "ProbedAudioThread.h"
#include "processor/FondrelCavindelAudioProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;

class ProcessorRealtime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::AudioProcessor::BusesLayout stereo;
        stereo.inputBuses.add(juce::AudioChannelSet::stereo());
        stereo.outputBuses.add(juce::AudioChannelSet::stereo());
        ASSERT_TRUE(processor_.setBusesLayout(stereo));
        processor_.prepareToPlay(sampleRate, ProbedAudioThread::blockSize);

        audio_ = std::make_unique<ProbedAudioThread>(
            [this](juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
            {
                const juce::ScopedLock lock(processor_.getCallbackLock());
                if (processor_.isSuspended())
                    buffer.clear();
                else
                    processor_.processBlock(buffer, midi);
            });
        static_assert(sizeof(juce::CriticalSection) == sizeof(pthread_mutex_t));
        audio_->useFrameworkLock(&processor_.getCallbackLock());
        audio_->play(4);
        audio_->clear();
    }

    // An automation value as a wrapper delivers it on the audio thread: the parameter takes the
    // value, then its listener (the processor) hears of it.
    void deliver(int index, float value)
    {
        auto* parameter = processor_.getParameters()[index];
        parameter->setValue(value);
        AudioThreadProbe::begin();
        processor_.parameterValueChanged(index, value);
        AudioThreadProbe::end();
        listenerCounts_ += BlockCounts::fromProbe(nullptr, nullptr);
    }

    void expectNoHeapCallNorLock(const char* what)
    {
        const auto total = audio_->total();
        std::printf(
            "[figures] processor, %s: %zu blocks; heap calls %d, frees %d, locks besides the callback "
            "lock %d, waits %d (on the callback lock %d); parameter listener: heap calls %d, locks %d\n",
            what, audio_->blocks().size(), total.heapCalls, total.releases,
            total.locks - total.frameworkLockEntries, total.waits, total.frameworkLockWaits,
            listenerCounts_.heapCalls, listenerCounts_.locks);
        EXPECT_FALSE(total.overflowed) << what;
        EXPECT_EQ(total.heapCalls, 0) << what;
        EXPECT_EQ(total.releases, 0) << what;
        EXPECT_EQ(total.locks, total.frameworkLockEntries) << what << ": locks besides the callback lock";
        EXPECT_EQ(total.waits, total.frameworkLockWaits) << what << ": waits besides the callback lock";
        EXPECT_EQ(listenerCounts_.heapCalls + listenerCounts_.releases, 0) << what;
        EXPECT_EQ(listenerCounts_.locks, 0) << what;
    }

    const juce::ScopedJuceInitialiser_GUI framework_;
    FondrelCavindelAudioProcessor processor_;
    std::unique_ptr<ProbedAudioThread> audio_;
    BlockCounts listenerCounts_;
};
} // namespace

TEST_F(ProcessorRealtime, AutomationOfEveryParameterAndTheCrossfade)
{
    audio_->play(kNumCavindelParameters * 20,
                 [&](int block)
                 {
                     const int index = block % kNumCavindelParameters;
                     const bool high = (block / kNumCavindelParameters) % 2 == 0;
                     // Switches flip, the division choice moves between two entries, the rest
                     // between two positions.
                     deliver(index, high ? (index == kRateSync ? 8.0f / 18.0f : 0.8f) : 0.0f);
                 });
    expectNoHeapCallNorLock("automation of every parameter");
}

TEST_F(ProcessorRealtime, AnABSwitchFromTheMessageThread)
{
    // Channel B plays with the effect off, channel A with it on.
    processor_.selectActiveChannel(1);
    processor_.setParameterValue(kOnBypass, 0.0f);
    processor_.selectActiveChannel(0);
    audio_->play(2);
    ASSERT_FALSE(audio_->lastBlockPassedUnchanged());
    audio_->clear();

    audio_->playDuring(
        [&]
        {
            for (const int channel : {1, 0, 1, 0, 1})
            {
                processor_.selectActiveChannel(channel);
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
        },
        20);
    EXPECT_TRUE(audio_->lastBlockPassedUnchanged()) << "channel B is off";
    expectNoHeapCallNorLock("A/B switches from the message thread");
}
