// The processor's own audio-thread work, counted with nothing of a wrapper around it: its
// parameter listener (hosts deliver automation on the audio thread) and processBlock make no heap
// call and take no lock at all, also while the editor's A/B switch runs on the message thread, and
// at 192 kHz with 64-sample blocks in the blocks that do more than usual: the first after
// prepareToPlay, the crossfade of the on/off switch, the block after a program switch, and blocks
// after a change of every parameter.
// No host can ask for an A/B switch, so unlike the bundle cases this one plays the processor
// directly, with a callback that does what the framework's wrappers do around processBlock: take
// the callback lock and play silence while processing is suspended.
#include "ProbedAudioThread.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "processor/HostParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace
{
class ProcessorRealtime : public ::testing::Test
{
protected:
    void SetUp() override { start(48000.0, ProbedAudioThread::defaultBlockSize); }

    void start(double sampleRate, int blockSize)
    {
        sampleRate_ = sampleRate;
        juce::AudioProcessor::BusesLayout stereo;
        stereo.inputBuses.add(juce::AudioChannelSet::stereo());
        stereo.outputBuses.add(juce::AudioChannelSet::stereo());
        ASSERT_TRUE(processor_.setBusesLayout(stereo));
        processor_.prepareToPlay(sampleRate, blockSize);

        audio_ = std::make_unique<ProbedAudioThread>(
            [this](juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
            {
                const juce::ScopedLock lock(processor_.getCallbackLock());
                if (processor_.isSuspended())
                    buffer.clear();
                else
                    processor_.processBlock(buffer, midi);
            },
            blockSize);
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
    double sampleRate_ = 0.0;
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

namespace
{
struct HighRateCase;

// At the smallest budget a host is likely to give, where the blocks that do more than an ordinary
// one weigh most: 192 kHz, 64-sample blocks. Each case plays its blocks; none may allocate or lock.
class ProcessorRealtimeAtHighRate : public ProcessorRealtime,
                                    public ::testing::WithParamInterface<HighRateCase>
{
public:
    static constexpr int blockSize = 64;

    // prepareToPlay while the audio thread rests, as a host calls it, then one block; again at
    // another rate (the module's buffers change size) and back.
    void firstBlocksAfterPrepareToPlay()
    {
        for (const double rate : {sampleRate_, 44100.0, sampleRate_, sampleRate_})
        {
            processor_.releaseResources();
            processor_.prepareToPlay(rate, blockSize);
            audio_->play(1);
        }
    }

    // Off and on again, every block played until each fade has ended; the fade-out's last block
    // clears the module.
    void onOffCrossfades()
    {
        for (int round = 0; round < 2; ++round)
        {
            EXPECT_GT(fadeTo(false), 1) << "the fade-out spans several blocks";
            // The fade ends within its last block; the block after it is the first all off.
            audio_->play(1);
            EXPECT_TRUE(audio_->lastBlockPassedUnchanged()) << "off";
            EXPECT_GT(fadeTo(true), 1) << "the fade-in spans several blocks";
            EXPECT_FALSE(audio_->lastBlockPassedUnchanged()) << "on";
        }
    }

    // The host switches between two programs that differ in every value but the on switch, on
    // its own thread between blocks; the blocks right after each switch are counted.
    void blocksAfterProgramSwitches()
    {
        std::array<float, kNumCavindelParameters> programZero{};
        for (int index = 0; index < kNumCavindelParameters; ++index)
            programZero[static_cast<size_t>(index)] = processor_.getParameters()[index]->getValue();
        for (int index = kOnBypass + 1; index < kNumCavindelParameters; ++index)
        {
            // Two steps in a row always differ.
            float value = changedValue(index, 1);
            if (value == programZero[static_cast<size_t>(index)])
                value = changedValue(index, 2);
            processor_.setSlotValue(1, processor_.getActiveChannel(1), index, value);
        }

        for (const int program : {1, 0, 1, 0, 1, 0})
        {
            processor_.setCurrentProgram(program);
            int differing = 0;
            for (int index = 0; index < kNumCavindelParameters; ++index)
                differing +=
                    processor_.getParameters()[index]->getValue() != programZero[static_cast<size_t>(index)];
            EXPECT_EQ(differing, program == 1 ? kNumCavindelParameters - 1 : 0) << "program " << program;
            audio_->play(2);
        }
    }

    // A new value for all fourteen parameters before every block.
    void everyParameterChangedEveryBlock()
    {
        audio_->play(400,
                     [&](int block)
                     {
                         for (int index = 0; index < kNumCavindelParameters; ++index)
                             deliver(index, changedValue(index, block));
                     });
    }

protected:
    void SetUp() override { start(192000.0, blockSize); }

    // Switches the effect on or off and plays until the fade has ended; returns the blocks played.
    int fadeTo(bool on)
    {
        const auto target = on ? Cavindel::BypassState::On : Cavindel::BypassState::Off;
        audio_->play(1, [&](int) { deliver(kOnBypass, on ? 1.0f : 0.0f); });
        int blocks = 1;
        // Fades last well under a second of audio.
        while (processor_.getEffectModule().getBypassState() != target && blocks < 3000)
        {
            audio_->play(1);
            ++blocks;
        }
        EXPECT_EQ(processor_.getEffectModule().getBypassState(), target);
        return blocks;
    }

    // A value that differs from the one before: switches flip, the division choice moves through
    // four entries and the other values through four positions.
    static float changedValue(int index, int step)
    {
        const auto& facts = HostParameterTable::at(index);
        const int position = (step + index) % 4;
        if (facts.kind == ParameterKind::onOff)
            return static_cast<float>(position % 2);
        if (facts.kind == ParameterKind::choice)
            return static_cast<float>(2 + position) / static_cast<float>(facts.numChoices - 1);
        return 0.2f + 0.2f * static_cast<float>(position);
    }
};

struct HighRateCase
{
    const char* name;
    void (ProcessorRealtimeAtHighRate::*play)();

    friend void PrintTo(const HighRateCase& c, std::ostream* os) { *os << c.name; }
};

const HighRateCase highRateCases[] = {
    {"FirstBlocksAfterPrepareToPlay", &ProcessorRealtimeAtHighRate::firstBlocksAfterPrepareToPlay},
    {"OnOffCrossfades", &ProcessorRealtimeAtHighRate::onOffCrossfades},
    {"BlocksAfterProgramSwitches", &ProcessorRealtimeAtHighRate::blocksAfterProgramSwitches},
    {"EveryParameterChangedEveryBlock", &ProcessorRealtimeAtHighRate::everyParameterChangedEveryBlock},
};
} // namespace

TEST_P(ProcessorRealtimeAtHighRate, NoHeapCallNorLock)
{
    (this->*GetParam().play)();
    expectNoHeapCallNorLock(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(At192kHzBlock64, ProcessorRealtimeAtHighRate, ::testing::ValuesIn(highRateCases),
                         [](const auto& test) { return std::string(test.param.name); });
