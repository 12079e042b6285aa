/*
 * Drives the processor the way a host would, using the helpers in ProcessorTestSupport.h. It
 * chooses bus layouts, prepares with sane and broken rates and block sizes, feeds blocks of a
 * deterministic signal and reports tempos through a test play head. Most checks render twice and
 * compare sample for sample with buffersEqual. Any state that depends on how blocks are split, on
 * the history of preparations or on whether a play head is present then shows up as a difference.
 * Each test builds fresh Processor instances, so no state carries over between tests.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace processor_test;

namespace
{
class ProcessorAudio : public ::testing::Test
{
protected:
    // Held by the fixture so the framework is initialised before any Processor in a test body is
    // constructed. It is shut down only after every such Processor has been destroyed.
    JuceEnvironment environment_;
};

// The only channel sets that appear in supported combinations; the other sets are built inline in
// the table below.
const auto mono = juce::AudioChannelSet::mono();
const auto stereo = juce::AudioChannelSet::stereo();
} // namespace

TEST_F(ProcessorAudio, AcceptsExactlyTheThreeLayouts)
{
    Processor processor;
    struct Case
    {
        const char* name;
        juce::AudioChannelSet in;
        juce::AudioChannelSet out;
        bool supported;
    };
    // Only mono to mono, mono to stereo and stereo to stereo are accepted. A disabled bus on
    // either side, fewer outputs than inputs, or any set with more than two channels is refused.
    const Case cases[] = {
        {"mono to mono", mono, mono, true},
        {"mono to stereo", mono, stereo, true},
        {"stereo to stereo", stereo, stereo, true},
        {"stereo to mono", stereo, mono, false},
        {"stereo to nothing", stereo, juce::AudioChannelSet::disabled(), false},
        {"nothing to stereo", juce::AudioChannelSet::disabled(), stereo, false},
        {"stereo to quad", stereo, juce::AudioChannelSet::quadraphonic(), false},
        {"LCR to stereo", juce::AudioChannelSet::createLCR(), stereo, false},
        {"5.1 to 5.1", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false},
    };
    // The row's name goes into the failure message, so a failing combination is identified.
    for (const auto& c : cases)
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout(c.in, c.out)), c.supported) << c.name;

    EXPECT_EQ(processor.getName(), "Fondrel Cavindel");
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    // This program links no interface: its processor offers no editor.
    EXPECT_FALSE(processor.hasEditor());
    EXPECT_EQ(processor.createEditorIfNeeded(), nullptr);
}

TEST_F(ProcessorAudio, PassesAudioThroughUntouchedBeforePreparation)
{
    // Runs once for stereo to stereo and once for mono to stereo, each on a fresh instance that
    // never saw prepareToPlay.
    for (const bool monoToStereo : {false, true})
    {
        Processor processor;
        ASSERT_TRUE(processor.setBusesLayout(layout(monoToStereo ? mono : stereo, stereo)));

        // makeSignal fills both channels even in the mono case. The zero expected on channel 1
        // below therefore shows that the processor clears the output-only channel rather than
        // leaving the host's data in it.
        auto buffer = makeSignal(2, 1000);
        const auto input = makeSignal(2, 1000);
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            ASSERT_EQ(buffer.getSample(0, i), input.getSample(0, i));
            // The second channel is the input in stereo, and silent when it is output only.
            ASSERT_EQ(buffer.getSample(1, i), monoToStereo ? 0.0f : input.getSample(1, i));
        }
    }
}

TEST_F(ProcessorAudio, OutputsSilenceWhileSuspendedAndProcessesAfterwards)
{
    Processor processor;
    processor.prepareToPlay(44100.0, 512);
    juce::MidiBuffer midi;

    // A magnitude of exactly 0 on both channels means every sample of the suspended block was
    // silenced.
    processor.suspendProcessing(true);
    auto buffer = makeSignal(2, 512);
    processor.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, 0, 512), 0.0f);
    EXPECT_EQ(buffer.getMagnitude(1, 0, 512), 0.0f);

    // After resuming, the very next block must carry processed sound. allFinite also shows that
    // the silent block left no broken state.
    processor.suspendProcessing(false);
    buffer = makeSignal(2, 512);
    processor.processBlock(buffer, midi);
    EXPECT_GT(buffer.getMagnitude(0, 0, 512), 0.01f);
    EXPECT_TRUE(allFinite(buffer));
}

TEST_F(ProcessorAudio, MonoToStereoSoundsLikeTheSameSignalOnBothStereoInputs)
{
    // Mono in, stereo out: channel 0 is copied to channel 1 before the stereo processing, so
    // the result equals a stereo instance fed with the mono signal on both sides. Whatever the
    // host left in the output-only channel plays no part.
    Processor monoProcessor;
    ASSERT_TRUE(monoProcessor.setBusesLayout(layout(mono, stereo)));
    monoProcessor.prepareToPlay(44100.0, 512);

    Processor stereoProcessor;
    stereoProcessor.prepareToPlay(44100.0, 512);

    // The mono instance's output-only channel gets unrelated values, (i % 7) * 0.3 - 1.0 (for
    // example, i = 3 gives -0.1). The test requires them to be ignored.
    auto monoBuffer = makeSignal(2, 8192);
    for (int i = 0; i < monoBuffer.getNumSamples(); ++i)
        monoBuffer.setSample(1, i, (i % 7) * 0.3f - 1.0f);

    auto stereoBuffer = makeSignal(2, 8192);
    // The stereo reference duplicates channel 0 into channel 1, which is what the mono instance
    // must do before its stereo processing.
    stereoBuffer.copyFrom(1, 0, stereoBuffer, 0, 0, stereoBuffer.getNumSamples());

    processInBlocks(monoProcessor, monoBuffer, 512);
    processInBlocks(stereoProcessor, stereoBuffer, 512);

    EXPECT_TRUE(buffersEqual(monoBuffer, stereoBuffer, 2));
    // Level on channel 1 in the second half rules out the trivial case in which both renders are
    // silent and therefore equal.
    EXPECT_GT(monoBuffer.getRMSLevel(1, 4096, 4096), 0.05f);
}

TEST_F(ProcessorAudio, MonoToMonoProcessesTheOneChannel)
{
    Processor processor;
    ASSERT_TRUE(processor.setBusesLayout(layout(mono, mono)));
    processor.prepareToPlay(48000.0, 256);

    // Passing 48000 keeps the test tones at the same frequencies relative to the prepared rate.
    auto buffer = makeSignal(1, 4096, 48000.0f);
    const auto input = makeSignal(1, 4096, 48000.0f);
    processInBlocks(processor, buffer, 256);

    EXPECT_TRUE(allFinite(buffer));
    // A difference above 0.01 from the unprocessed copy shows that the single channel was
    // processed, not passed through.
    EXPECT_GT(maxAbsDifference(buffer, input, 0), 0.01f);
    EXPECT_GT(buffer.getRMSLevel(0, 2048, 2048), 0.05f);
}

TEST_F(ProcessorAudio, LongerBlocksThanPreparedSoundTheSameAsPreparedBlocks)
{
    // A host may send more samples than it announced. Processing them in pieces of the prepared
    // size gives exactly what the announced block size would have given, and the module never
    // grows its buffers on the audio thread.
    for (const int prepared : {512, 256, 1024})
    {
        // For each prepared size, a reference run uses exactly that size. The other run uses
        // 4999-sample blocks, which are larger than every prepared size and a multiple of none of
        // them.
        Processor reference;
        reference.prepareToPlay(44100.0, prepared);
        auto expected = makeSignal(2, 20000);
        processInBlocks(reference, expected, prepared);

        Processor longBlocks;
        longBlocks.prepareToPlay(44100.0, prepared);
        auto actual = makeSignal(2, 20000);
        processInBlocks(longBlocks, actual, 4999);

        EXPECT_TRUE(buffersEqual(expected, actual, 2)) << "prepared " << prepared;
        // The piece length staying at the prepared size shows that the long blocks were split, not
        // that the buffers were resized.
        EXPECT_EQ(longBlocks.getEffectModule().getPieceLength(), prepared);
    }

    // Re-preparing 512, 256, 1024: the instance then sounds like one prepared at 1024 only.
    Processor reprepared;
    for (const int size : {512, 256, 1024})
        reprepared.prepareToPlay(44100.0, size);
    // The last preparation, 1024, is also the largest, so both getters must report 1024.
    EXPECT_EQ(reprepared.getCurrentBlockSize(), 1024);
    EXPECT_EQ(reprepared.getLargestBlockSize(), 1024);

    Processor fresh;
    fresh.prepareToPlay(44100.0, 1024);

    auto a = makeSignal(2, 10000);
    auto b = makeSignal(2, 10000);
    // 3000-sample blocks force splits into 1024-sample pieces. The result must match a fresh 1024
    // instance fed at its own size.
    processInBlocks(reprepared, a, 3000);
    processInBlocks(fresh, b, 1024);
    EXPECT_TRUE(buffersEqual(a, b, 2));
}

TEST_F(ProcessorAudio, SmallerBlockAfterLargerKeepsBuffersAndStillMatches)
{
    Processor processor;
    processor.prepareToPlay(44100.0, 1024);
    processor.prepareToPlay(44100.0, 256);
    EXPECT_EQ(processor.getCurrentBlockSize(), 256);
    // The host block size drops to 256, but the piece length stays at 1024 from the larger earlier
    // preparation.
    EXPECT_EQ(processor.getEffectModule().getPieceLength(), 1024);

    Processor reference;
    reference.prepareToPlay(44100.0, 256);

    auto a = makeSignal(2, 6000);
    auto b = makeSignal(2, 6000);
    // 2000-sample blocks on the re-prepared instance must still equal a fresh 256 instance, so the
    // larger retained pieces do not change the sound.
    processInBlocks(processor, a, 2000);
    processInBlocks(reference, b, 256);
    EXPECT_TRUE(buffersEqual(a, b, 2));
}

TEST_F(ProcessorAudio, EmptyBlocksAndAbsurdPreparationsAreHarmless)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double sampleRate;
        int blockSize;
    };
    // Covers zero, negative, NaN, infinite, too-high and too-low rates, plus zero, negative and
    // huge block sizes. Every case must end up clamped to 8 kHz to 768 kHz and 1 to 65536 samples.
    const Case cases[] = {{0.0, 512}, {-44100.0, 512}, {nan, 512},    {inf, 512},         {2.0e6, 512},
                          {1.0, 512}, {44100.0, 0},    {44100.0, -5}, {48000.0, 1 << 30}, {nan, -1}};

    for (const auto& c : cases)
    {
        Processor processor;
        processor.prepareToPlay(c.sampleRate, c.blockSize);

        EXPECT_GE(processor.getPreparedSampleRate(), 8000.0f);
        EXPECT_LE(processor.getPreparedSampleRate(), 768000.0f);
        EXPECT_GE(processor.getCurrentBlockSize(), 1);
        EXPECT_LE(processor.getCurrentBlockSize(), 1 << 16);

        juce::MidiBuffer midi;
        // A zero-sample block must be accepted before real audio follows.
        juce::AudioBuffer<float> empty(2, 0);
        processor.processBlock(empty, midi);

        auto buffer = makeSignal(2, 3000);
        processInBlocks(processor, buffer, 3000);
        EXPECT_TRUE(allFinite(buffer)) << c.sampleRate << " / " << c.blockSize;
        // A magnitude above zero shows the clamped preparation still produces sound.
        EXPECT_GT(buffer.getMagnitude(0, 0, 3000), 0.0f);
    }
}

TEST_F(ProcessorAudio, RunsAtTheHostsRateWithinItsLimitsAndAt44100AfterABrokenFirstRate)
{
    // The module runs at exactly the host's rate between 8 kHz and 768 kHz, at the nearer limit
    // beyond them, and at 44.1 kHz when the first rate a host gives is not a positive number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double given;
        float prepared;
    };
    // 7999 and 1.0 rise to 8000, and 2.0e6 falls to 768000. Zero, negative values, NaN and both
    // infinities fall back to 44100, so +inf does not map to the upper limit.
    const Case cases[] = {{8000.0, 8000.0f},   {7999.0, 8000.0f},   {1.0, 8000.0f},
                          {22050.0, 22050.0f}, {48000.0, 48000.0f}, {768000.0, 768000.0f},
                          {2.0e6, 768000.0f},  {0.0, 44100.0f},     {-44100.0, 44100.0f},
                          {nan, 44100.0f},     {inf, 44100.0f},     {-inf, 44100.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        Processor processor;
        processor.prepareToPlay(c.given, 512);
        EXPECT_EQ(processor.getPreparedSampleRate(), c.prepared);
        // The module must run at the same rate the processor reports.
        EXPECT_EQ(processor.getEffectModule().getSampleRate(), c.prepared);
    }

    // What a listener hears: a first preparation without a usable rate plays exactly as one at
    // 44.1 kHz, and a broken rate later keeps the rate before it.
    auto render = [](std::initializer_list<double> rates)
    {
        Processor processor;
        for (const double rate : rates)
            processor.prepareToPlay(rate, 512);
        auto buffer = makeSignal(2, 8192);
        processInBlocks(processor, buffer, 512);
        return buffer;
    };
    // Renders prepared at 44.1 kHz and 48 kHz serve as references for the broken-rate cases.
    const auto at44100 = render({44100.0});
    const auto at48000 = render({48000.0});
    for (const double broken : {0.0, -44100.0, nan})
    {
        EXPECT_TRUE(buffersEqual(render({broken}), at44100, 2)) << broken;
        // Preparing at 48 kHz and then at a broken rate must sound exactly like 48 kHz alone, so a
        // broken rate never replaces a good one.
        EXPECT_TRUE(buffersEqual(render({48000.0, broken}), at48000, 2)) << broken;
    }
}

TEST_F(ProcessorAudio, KeepsProcessingAfterReleaseResources)
{
    Processor processor;
    processor.prepareToPlay(44100.0, 512);
    // After releaseResources the processor must still process: the output differs from the input
    // by more than 0.01.
    processor.releaseResources();

    auto buffer = makeSignal(2, 4096);
    const auto input = makeSignal(2, 4096);
    processInBlocks(processor, buffer, 512);
    EXPECT_GT(maxAbsDifference(buffer, input, 0), 0.01f);
}

TEST_F(ProcessorAudio, FollowsOnlyValidHostTempos)
{
    Processor processor;
    processor.prepareToPlay(44100.0, 256);
    // TestPlayHead reports no position when hasPosition is false, and no tempo when bpm is empty.
    TestPlayHead playHead;
    processor.setPlayHead(&playHead);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Step
    {
        std::optional<double> bpm;
        bool hasPosition;
        float expected;
    };
    // Steps run in order on one instance. Only 120, 90 and 140 replace the stored tempo. NaN, the
    // infinities, zero, negative values, 1.0e300 (which has no finite float value), a missing bpm
    // and a missing position all keep 90.
    const Step steps[] = {
        {120.0, true, 120.0f},        {90.0, true, 90.0f},    {nan, true, 90.0f},
        {inf, true, 90.0f},           {-inf, true, 90.0f},    {0.0, true, 90.0f},
        {-120.0, true, 90.0f},        {1.0e300, true, 90.0f}, {std::nullopt, true, 90.0f},
        {std::nullopt, false, 90.0f}, {140.0, true, 140.0f},
    };

    juce::MidiBuffer midi;
    for (const auto& step : steps)
    {
        playHead.bpm = step.bpm;
        playHead.hasPosition = step.hasPosition;
        auto buffer = makeSignal(2, 256);
        processor.processBlock(buffer, midi);
        EXPECT_EQ(processor.getTempoBpm(), step.expected);
        // After every block, the processor's stored tempo and the module's tempo must agree with
        // the expected value.
        EXPECT_EQ(processor.getEffectModule().getTempo(), step.expected);
        EXPECT_TRUE(allFinite(buffer));
    }

    // Without a play head the tempo stays where it was, and a new preparation keeps it.
    processor.setPlayHead(nullptr);
    auto buffer = makeSignal(2, 256);
    processor.processBlock(buffer, midi);
    processor.prepareToPlay(44100.0, 256);
    EXPECT_EQ(processor.getEffectModule().getTempo(), 140.0f);
}

TEST_F(ProcessorAudio, SyncedRotationFollowsTheHostTempo)
{
    // With the rotation locked to the tempo, a different tempo must sound different, and the
    // same tempo reported twice must sound the same as reported once.
    auto render = [](double bpm)
    {
        Processor processor;
        // Sync is switched on before preparation, so the module is prepared with it already set.
        processor.setParameterValue(kSyncOn, 1.0f);
        processor.prepareToPlay(44100.0, 512);
        TestPlayHead playHead;
        playHead.bpm = bpm;
        processor.setPlayHead(&playHead);
        // One second at 44.1 kHz, long enough for a tempo change to alter the rotation audibly.
        auto buffer = makeSignal(2, 44100);
        processInBlocks(processor, buffer, 512);
        // Detached before returning because playHead, declared after processor, is destroyed
        // first. Without this, the processor would hold a dangling pointer while it is destroyed.
        processor.setPlayHead(nullptr);
        return buffer;
    };

    // Extreme but valid tempos still give a finite signal.
    for (const double extreme : {1.0e-30, 1.0e-3, 1.0e5, 1.0e30})
        EXPECT_TRUE(allFinite(render(extreme))) << extreme;

    // Two renders at 120 must be identical, while 60 must differ by more than 0.01 on channel 0.
    const auto at120 = render(120.0);
    const auto at120Again = render(120.0);
    const auto at60 = render(60.0);
    EXPECT_TRUE(buffersEqual(at120, at120Again, 2));
    EXPECT_GT(maxAbsDifference(at120, at60, 0), 0.01f);
}

TEST_F(ProcessorAudio, WithoutAHostTempoSyncedRotationRunsAt120Bpm)
{
    // The Standalone app and hosts that report no tempo: rotation locked to the tempo sounds as
    // it does at 120 bpm, from the first block on.
    struct Host
    {
        bool hasPlayHead;
        std::optional<double> bpm;
    };
    auto render = [](const Host& host)
    {
        Processor processor;
        processor.setParameterValue(kSyncOn, 1.0f);
        processor.prepareToPlay(44100.0, 512);
        TestPlayHead playHead;
        playHead.bpm = host.bpm;
        // hasPlayHead false means no play head at all. true with an empty bpm gives a position
        // without a tempo.
        processor.setPlayHead(host.hasPlayHead ? &playHead : nullptr);
        auto buffer = makeSignal(2, 88200);
        processInBlocks(processor, buffer, 512);
        processor.setPlayHead(nullptr);
        return buffer;
    };

    // Both tempo-less hosts must match a host that reports 120, sample for sample over two
    // seconds.
    const auto at120 = render({true, 120.0});
    EXPECT_TRUE(buffersEqual(render({false, std::nullopt}), at120, 2));
    EXPECT_TRUE(buffersEqual(render({true, std::nullopt}), at120, 2));
    // 10 % off is heard.
    EXPECT_GT(maxAbsDifference(render({true, 132.0}), at120, 0), 0.01f);
}

TEST_F(ProcessorAudio, ABlockOfNonFiniteInputDoesNotSilenceTheEffectForGood)
{
    // Each non-finite value is placed at different positions on the two channels (17 and 200) of a
    // single 256-sample block.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
    {
        Processor processor;
        ASSERT_TRUE(processor.setBusesLayout(layout(stereo, stereo)));
        processor.prepareToPlay(48000.0, 256);

        auto poisoned = makeSignal(2, 256, 48000.0f);
        poisoned.setSample(0, 17, bad);
        poisoned.setSample(1, 200, bad);
        juce::MidiBuffer midi;
        processor.processBlock(poisoned, midi);
        // The poisoned block itself must already come out finite.
        EXPECT_TRUE(allFinite(poisoned)) << bad;

        auto after = makeSignal(2, 8192, 48000.0f);
        processInBlocks(processor, after, 256);
        EXPECT_TRUE(allFinite(after)) << bad;
        // Level above 0.05 in the second half of the following audio shows the effect recovered
        // rather than staying silent.
        EXPECT_GT(after.getRMSLevel(0, 4096, 4096), 0.05f) << bad;
    }
}
