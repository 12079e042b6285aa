// Modulated delay line: exact delays, interpolation across the buffer end, ramps, buffer sizes
// per sample rate and safety when the buffer shrinks or the read position is unusable.

#include "ModulatingDelayLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace
{
std::vector<double> noise(int numSamples, unsigned seed = 1)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> v(static_cast<size_t>(numSamples));
    for (auto& x : v)
        x = dist(rng);
    return v;
}

std::unique_ptr<ModulatingDelayLine> makeLine(float sampleRate, float delayMs, float depthMs = 0.0f)
{
    auto line = std::make_unique<ModulatingDelayLine>();
    line->setSampleRate(sampleRate);
    line->setDelay(delayMs);
    line->setDepth(depthMs);
    line->snap();
    return line;
}

double processOne(ModulatingDelayLine& line, double input, float modulation = 0.0f)
{
    double sample = input, output = -123.0;
    line.processMono(sample, output, modulation);
    EXPECT_EQ(sample, output);
    return sample;
}

// Feeds an impulse and then silence, returns the call on which the largest output appeared.
int impulseReturnCall(ModulatingDelayLine& line, int numCalls)
{
    int best = -1;
    double bestValue = 0.0;
    for (int n = 0; n < numCalls; ++n)
    {
        const double v = std::abs(processOne(line, n == 0 ? 1.0 : 0.0));
        if (v > bestValue)
        {
            bestValue = v;
            best = n;
        }
    }
    EXPECT_GT(bestValue, 0.89);
    return best;
}
} // namespace

TEST(DelayLineTest, ZeroDelayReturnsInputUnchanged)
{
    auto line = makeLine(44100.0f, 0.0f);
    const auto in = noise(200000);
    for (size_t n = 0; n < in.size(); ++n)
        ASSERT_EQ(processOne(*line, in[n]), in[n]) << "sample " << n;
}

TEST(DelayLineTest, OneSecondAtOneKilohertzIsExactlyAThousandSamples)
{
    auto line = makeLine(1000.0f, 1000.0f);
    const auto in = noise(7000);
    for (size_t n = 0; n < in.size(); ++n)
        ASSERT_EQ(processOne(*line, in[n]), n < 1000 ? 0.0 : in[n - 1000]) << "sample " << n;
}

TEST(DelayLineTest, TenMillisecondsAt44kIs441Samples)
{
    auto line = makeLine(44100.0f, 10.0f);
    const auto in = noise(5000);
    for (size_t n = 0; n < in.size(); ++n)
        ASSERT_NEAR(processOne(*line, in[n]), n < 441 ? 0.0 : in[n - 441], 1.0e-4) << "sample " << n;
}

TEST(DelayLineTest, TargetsAreLimitedFromAboveOnly)
{
    ModulatingDelayLine line;
    struct Case
    {
        float delay, expectedDelay, depth, expectedDepth;
    };
    const Case defaults[] = {
        {2500.0f, 2000.0f, 150.0f, 100.0f}, {1999.0f, 1999.0f, 99.5f, 99.5f}, {-3.0f, -3.0f, -5.0f, -5.0f}};
    for (const auto& c : defaults)
    {
        line.setDelay(c.delay);
        line.setDepth(c.depth);
        EXPECT_EQ(line.getDelay(), c.expectedDelay);
        EXPECT_EQ(line.getDepth(), c.expectedDepth);
    }

    // The small limits of a line that only needs a millisecond of modulation.
    line.setMaxDelay(0.0f);
    line.setMaxDepth(1.0f);
    line.setDelay(5.0f);
    line.setDepth(5.0f);
    EXPECT_EQ(line.getDelay(), 0.0f);
    EXPECT_EQ(line.getDepth(), 1.0f);
}

TEST(DelayLineTest, RampsLandExactlyOnTargetAtTheirLastStep)
{
    // At 44.1 kHz the delay ramps over 32768 samples and the depth over 2048. From the call that
    // completes the ramp on, the line reads exactly where a line snapped to the target reads.
    struct Case
    {
        const char* name;
        float delayMs, depthMs, modulation;
        int rampLength;
    };
    const Case cases[] = {{"delay", 700.3f, 0.0f, 0.0f, 32768}, {"depth", 0.0f, 37.7f, 1.0f, 2048}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto ramped = makeLine(44100.0f, 0.0f, 0.0f);
        ramped->setDelay(c.delayMs);
        ramped->setDepth(c.depthMs);
        ramped->update();
        auto snapped = makeLine(44100.0f, c.delayMs, c.depthMs);

        const auto in = noise(c.rampLength + 3000, 7);
        for (int n = 0; n < static_cast<int>(in.size()); ++n)
        {
            const double a = processOne(*ramped, in[static_cast<size_t>(n)], c.modulation);
            const double b = processOne(*snapped, in[static_cast<size_t>(n)], c.modulation);
            if (n == c.rampLength - 2)
            {
                EXPECT_NE(a, b) << "the ramp should still be one step short";
            }
            if (n >= c.rampLength - 1)
            {
                ASSERT_EQ(a, b) << "call " << n + 1;
            }
        }
    }
}

TEST(DelayLineTest, ReadPositionAcrossBufferEndInterpolatesWithFirstEntry)
{
    // 1000 Hz: 2110-sample buffers; 0.5 ms reads half a sample back. With the input x = n + 1
    // every output is exactly x - 0.5, also when the write position has just wrapped to 0 and
    // the read point lies between the last entry and entry 0.
    auto line = makeLine(1000.0f, 0.5f);
    for (int n = 0; n < 3 * 2110 + 17; ++n)
    {
        const double x = n + 1.0;
        ASSERT_EQ(processOne(*line, x), x - 0.5) << "call " << n;
    }
}

TEST(DelayLineTest, BufferLengthFollowsSampleRateAndLimits)
{
    // A negative delay reads ahead of the write position, into the oldest part of the buffer:
    // an impulse comes back after (buffer length - distance) calls, which measures the length.
    struct Case
    {
        float sampleRate;
        bool smallLimits; // max delay 0 ms, max depth 1 ms: 11 ms of buffer
        float delayMs;
        int expectedLength;
    };
    const Case cases[] = {{44100.0f, false, -10.0f, 93051},  {48000.0f, false, -10.0f, 101280},
                          {96000.0f, false, -10.0f, 202560}, {192000.0f, false, -10.0f, 405120},
                          {1000.0f, false, -3.0f, 2110},     {1000.0f, true, -3.0f, 11},
                          {44100.0f, true, -1.0f, 485},      {192000.0f, true, -1.0f, 2112}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rate " << c.sampleRate << " small " << c.smallLimits);
        ModulatingDelayLine line;
        line.setSampleRate(c.sampleRate);
        if (c.smallLimits)
        {
            line.setMaxDelay(0.0f);
            line.setMaxDepth(1.0f);
        }
        line.setDelay(c.delayMs);
        line.snap();
        const double distance = -c.delayMs * 0.001 * c.sampleRate;
        const int returnCall = impulseReturnCall(line, c.expectedLength + 10);
        EXPECT_EQ(returnCall + static_cast<int>(std::lround(distance)), c.expectedLength);
    }
}

TEST(DelayLineTest, ShrinkingTheBufferNeverWritesOutsideIt)
{
    // After a shorter buffer replaces the long one, the line must behave exactly like a fresh
    // line at the new size: same delayed samples, same timing, whatever the old write position.
    struct Case
    {
        const char* name;
        int samplesBefore;
        int change;       // 0: sample rate 96 kHz -> 44.1 kHz, 1: setMaxDelay(0), 2: setMaxDepth(1)
        int keptPosition; // where writing goes on when the old position still fits
    };
    const Case cases[] = {{"rate, position beyond new end", 150000, 0, 0},
                          {"rate, position inside new end", 50000, 0, 50000},
                          {"max delay", 150000, 1, 0},
                          {"max depth", 200000, 2, 0},
                          {"max depth after max delay", 3000, 3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto line = makeLine(96000.0f, 0.0f, 0.5f);
        const auto before = noise(c.samplesBefore, 3);
        for (double x : before)
            processOne(*line, x, 0.3f);

        auto fresh = std::make_unique<ModulatingDelayLine>();
        switch (c.change)
        {
            case 0:
                line->setSampleRate(44100.0f);
                fresh->setSampleRate(44100.0f);
                break;
            case 1:
                line->setMaxDelay(0.0f);
                fresh->setSampleRate(96000.0f);
                fresh->setMaxDelay(0.0f);
                break;
            case 2:
                line->setMaxDepth(1.0f);
                fresh->setSampleRate(96000.0f);
                fresh->setMaxDepth(1.0f);
                break;
            default:
                line->setMaxDelay(0.0f);
                for (double x : before)
                    processOne(*line, x, 0.3f);
                line->setMaxDepth(1.0f);
                fresh->setSampleRate(96000.0f);
                fresh->setMaxDelay(0.0f);
                fresh->setMaxDepth(1.0f);
                break;
        }
        // Same targets and current values as the old line (its ramps are finished).
        fresh->setDelay(line->getDelay());
        fresh->setDepth(line->getDepth());
        fresh->snap();
        // Silence moves the fresh line's write position without putting anything in its buffer.
        for (int n = 0; n < c.keptPosition; ++n)
            processOne(*fresh, 0.0);

        const auto after = noise(20000, 4);
        for (size_t n = 0; n < after.size(); ++n)
        {
            const float modulation =
                0.5f + 0.5f * static_cast<float>(std::sin(0.001 * static_cast<double>(n)));
            ASSERT_EQ(processOne(*line, after[n], modulation), processOne(*fresh, after[n], modulation))
                << "call " << n;
        }
    }
}

TEST(DelayLineTest, UnusableModulationReadsInsideTheBuffer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float modulation : {nan, inf, -inf, 1.0e30f, -1.0e30f, 1.0e6f, -1.0e6f, 1234.5f})
    {
        SCOPED_TRACE(testing::Message() << "modulation " << modulation);
        for (bool smallLimits : {false, true})
        {
            ModulatingDelayLine line;
            line.setSampleRate(44100.0f);
            if (smallLimits)
            {
                line.setMaxDelay(0.0f);
                line.setMaxDepth(1.0f);
            }
            line.setDepth(5.0f);
            line.snap();
            const auto in = noise(3000, 5);
            for (size_t n = 0; n < in.size(); ++n)
            {
                double left = in[n], right = -in[n], leftOut = 0.0, rightOut = 0.0;
                line.processStereo(left, right, leftOut, rightOut, modulation, modulation);
                // Whatever is read is a blend of stored samples, all within [-1, 1].
                ASSERT_TRUE(std::abs(left) <= 1.0 && std::abs(right) <= 1.0) << "call " << n;
                double mono = in[n], monoOut = 0.0;
                line.processMono(mono, monoOut, modulation);
                ASSERT_TRUE(std::abs(mono) <= 1.0) << "call " << n;
            }
        }
    }
}

TEST(DelayLineTest, StereoChannelsMatchMonoAndStayApart)
{
    auto stereo = makeLine(48000.0f, 3.0f, 2.0f);
    auto mono = makeLine(48000.0f, 3.0f, 2.0f);
    const auto in = noise(60000, 9);
    for (size_t n = 0; n < in.size(); ++n)
    {
        const float modulation = 0.5f + 0.5f * static_cast<float>(std::sin(0.0003 * static_cast<double>(n)));
        double left = in[n], right = in[n], leftOut = 0.0, rightOut = 0.0;
        stereo->processStereo(left, right, leftOut, rightOut, modulation, modulation);
        ASSERT_EQ(left, right);
        ASSERT_EQ(left, leftOut);
        ASSERT_EQ(right, rightOut);
        ASSERT_EQ(left, processOne(*mono, in[n], modulation)) << "call " << n;
    }

    // A signal on the left only leaves the right channel silent.
    auto apart = makeLine(48000.0f, 3.0f, 2.0f);
    for (size_t n = 0; n < 10000; ++n)
    {
        double left = in[n], right = 0.0, leftOut = 0.0, rightOut = 0.0;
        apart->processStereo(left, right, leftOut, rightOut, 0.7f, 0.2f);
        ASSERT_EQ(right, 0.0);
    }
}

TEST(DelayLineTest, AlignToBeatPlacesWritePositionWithinTheBeat)
{
    // One beat at 120 bpm and 44.1 kHz is 22050 samples; sample 100000 lies 11800 into its beat.
    // update() restarts writing at 0 but keeps the buffer, so an impulse written right after
    // the alignment is found again, reading 441 samples ahead, at call 11800 - 441.
    ModulatingDelayLine line;
    line.setSampleRate(44100.0f);
    line.setDelay(-10.0f);
    line.snap();
    const auto in = noise(5000, 11);
    for (double x : in)
        processOne(line, x);

    line.alignToBeat(100000, 120);
    processOne(line, 1.0); // written at the aligned position; the rest of the buffer is clear
    line.update();
    std::vector<double> out;
    for (int n = 0; n < 20000; ++n)
        out.push_back(processOne(line, 0.0));
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_EQ(out[n], n == 11800 - 441 ? 1.0 : 0.0) << "call " << n;
}

TEST(DelayLineTest, AlignToBeatWithoutTempoAndClearStateSilenceTheBuffer)
{
    for (int variant = 0; variant < 3; ++variant)
    {
        SCOPED_TRACE(variant);
        auto line = makeLine(44100.0f, 20.0f);
        for (double x : noise(10000, 12))
            processOne(*line, x);
        if (variant == 0)
            line->clearState();
        else if (variant == 1)
            line->alignToBeat(12345, 0);
        else
            line->alignToBeat(-777, 120); // a position before the start begins at 0
        for (int n = 0; n < 882; ++n)
            ASSERT_EQ(processOne(*line, 0.0), 0.0) << "call " << n;
    }
}

TEST(DelayLineTest, UnpreparedLineIsSilent)
{
    ModulatingDelayLine line;
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ(processOne(line, 0.5, 0.5f), 0.0);
    double left = 1.0, right = 1.0, leftOut = 1.0, rightOut = 1.0;
    line.processStereo(left, right, leftOut, rightOut, 0.0f, 0.0f);
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(rightOut, 0.0);
}

TEST(DelayLineTest, ClearingInPiecesIsFinishedBeforeTheLineIsReadAgain)
{
    // Ten samples of delay at 1 kHz: after the write position goes back to the start, the first
    // reads land at the end of the buffer, where the old audio lay.
    for (const int piece : {0, 2, 1000})
    {
        auto line = makeLine(1000.0f, 10.0f);
        for (const double x : noise(200, 3))
            processOne(*line, x);

        line->startClearing();
        EXPECT_TRUE(line->isClearing());
        line->clearSome(piece);
        for (int n = 0; n < 20; ++n)
            ASSERT_EQ(processOne(*line, 0.0), 0.0) << "piece " << piece << ", sample " << n;
        EXPECT_FALSE(line->isClearing());
    }
}

TEST(DelayLineTest, PlannedReadsNeverFindAudioFromBeforeAClearing)
{
    // The same through a plan, as the rotary kernel reads the line: it stores each sample, then
    // reads the planned slots, over stretches of eight samples. Only the part of the buffer the
    // reads reach gets cleared ahead of them; the writes cover the rest.
    for (const int piece : {0, 3})
    {
        auto line = std::make_unique<ModulatingDelayLine>();
        line->setSampleRate(1000.0f);
        line->setMaxDelay(20.0f);
        line->setDelay(5.0f);
        line->setDepth(10.0f);
        line->snap();
        for (const double x : noise(300, 4))
            processOne(*line, x, 0.5f);

        line->startClearing();
        line->clearSome(piece);
        ModulatingDelayLine::TapPlan<8> plan{};
        const std::vector<float> modulation{1.0f, 0.9f, 0.2f, 0.0f, 1.0f, 0.7f, 0.5f, 1.0f};
        for (int stretch = 0; stretch < 20; ++stretch) // more than the 130 slots of the buffer
        {
            line->planTaps(modulation.data(), 8, plan);
            for (size_t k = 0; k < 8; ++k)
            {
                *plan.write[k] = StereoPair{};
                ASSERT_EQ((*plan.older[k])[0], 0.0) << "piece " << piece << ", stretch " << stretch;
                ASSERT_EQ((*plan.newer[k])[1], 0.0) << "piece " << piece << ", stretch " << stretch;
            }
        }
        EXPECT_FALSE(line->isClearing());
    }
}
