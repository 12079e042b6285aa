// Control oscillators: start values, period, glide timing per sample rate, table wrap and
// robustness against rates the table cannot follow.

#include "WavetableCosRotaryOsc.h"
#include "WavetableSineRotaryOsc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;

enum class Wave
{
    sine,
    cosine
};

std::unique_ptr<OscBaseClass> makeOscillator(Wave wave)
{
    if (wave == Wave::sine)
        return std::make_unique<WavetableSineRotaryOsc>();
    return std::make_unique<WavetableCosRotaryOsc>();
}

// The ideal raised wave at a table position (0..1024 per period).
double idealWave(Wave wave, double position)
{
    const double angle = twoPi * position / 1024.0;
    return 0.5 + 0.5 * (wave == Wave::sine ? std::sin(angle) : std::cos(angle));
}

void prepare(OscBaseClass& osc, float sampleRate, float hz, bool snap)
{
    osc.setSampleRate(sampleRate);
    osc.setFrequency(hz);
    osc.update();
    if (snap)
        osc.snapGlide();
}

// Positions a linear glide from 0 to `increment` over `glideLength` samples reaches: entry n is
// the position read by call n + 1 (the read happens before the advance).
std::vector<double> glidePositions(double increment, int glideLength, int numCalls)
{
    std::vector<double> positions(static_cast<size_t>(numCalls));
    double position = 0.0;
    for (int n = 0; n < numCalls; ++n)
    {
        positions[static_cast<size_t>(n)] = position;
        const int k = n + 1;
        position += increment * static_cast<double>(std::min(k, glideLength)) / glideLength;
    }
    return positions;
}
} // namespace

TEST(OscillatorTest, FirstOutputAndOnePeriodAtOneHertz)
{
    for (Wave wave : {Wave::sine, Wave::cosine})
    {
        SCOPED_TRACE(wave == Wave::sine ? "sine" : "cosine");
        auto osc = makeOscillator(wave);
        prepare(*osc, 44100.0f, 1.0f, true);

        std::vector<float> out(44101);
        for (auto& v : out)
            v = osc->tick();

        // Index 0 of the table, exactly: a raised sine starts at the middle, a cosine at the top.
        EXPECT_EQ(out[0], wave == Wave::sine ? 0.5f : 1.0f);

        // One second at 1 Hz is one period, following the ideal wave throughout.
        double worst = 0.0;
        for (size_t n = 0; n < out.size(); ++n)
            worst = std::max(worst,
                             std::abs(out[n] - idealWave(wave, 1024.0 * static_cast<double>(n) / 44100.0)));
        EXPECT_LT(worst, 2.0e-3);
        EXPECT_NEAR(out[44100], out[0], 2.0e-3);
        for (float v : out)
        {
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
        }
    }
}

TEST(OscillatorTest, GlideLengthFollowsSampleRate)
{
    struct Case
    {
        float sampleRate;
        int glideLength;
    };
    const Case cases[] = {{32000.0f, 1024},  {33999.0f, 1024}, {34050.0f, 2048}, {44100.0f, 2048},
                          {48000.0f, 2048},  {68000.0f, 4096}, {88200.0f, 4096}, {96000.0f, 4096},
                          {136000.0f, 8192}, {192000.0f, 8192}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rate " << c.sampleRate);
        // A rate of 1/128 table position per sample keeps the whole run in the first quarter
        // of the wave, where the sine's value pins down the position.
        const float hz = c.sampleRate / 131072.0f;
        WavetableSineRotaryOsc osc;
        prepare(osc, c.sampleRate, hz, false);

        const int numCalls = 3 * c.glideLength;
        const auto expected = glidePositions(1.0 / 128.0, c.glideLength, numCalls);
        const auto halfGlide = glidePositions(1.0 / 128.0, c.glideLength / 2, numCalls);
        const auto doubleGlide = glidePositions(1.0 / 128.0, c.glideLength * 2, numCalls);
        double worst = 0.0, worstHalf = 0.0, worstDouble = 0.0;
        for (int n = 0; n < numCalls; ++n)
        {
            const double v = osc.tick();
            const auto i = static_cast<size_t>(n);
            worst = std::max(worst, std::abs(v - idealWave(Wave::sine, expected[i])));
            worstHalf = std::max(worstHalf, std::abs(v - idealWave(Wave::sine, halfGlide[i])));
            worstDouble = std::max(worstDouble, std::abs(v - idealWave(Wave::sine, doubleGlide[i])));
        }
        EXPECT_LT(worst, 1.0e-4);
        // The neighbouring glide lengths are far off: the test tells them apart.
        EXPECT_GT(worstHalf, 3.0e-3);
        EXPECT_GT(worstDouble, 3.0e-3);
    }
}

TEST(OscillatorTest, NewTargetDuringGlideRestartsFromAdvanceReached)
{
    // 44.1 kHz: glides of 2048 samples. Glide toward 1/128 per sample; halfway there (advance
    // 1/256), the target becomes 1/64 and a full new glide starts from 1/256.
    const float sampleRate = 44100.0f;
    WavetableSineRotaryOsc osc;
    prepare(osc, sampleRate, sampleRate / 131072.0f, false);

    std::vector<double> positions;
    double position = 0.0, advance = 0.0;
    for (int k = 1; k <= 1024; ++k)
    {
        positions.push_back(position);
        advance = (1.0 / 128.0) * k / 2048.0;
        position += advance;
    }
    const double restartFrom = advance;
    for (int k = 1; k <= 4000; ++k)
    {
        positions.push_back(position);
        advance = restartFrom + (1.0 / 64.0 - restartFrom) * std::min(k, 2048) / 2048.0;
        position += advance;
    }

    double worst = 0.0;
    for (size_t n = 0; n < positions.size(); ++n)
    {
        if (n == 1024)
        {
            osc.setFrequency(sampleRate / 65536.0f);
            osc.update();
        }
        worst = std::max(worst, std::abs(osc.tick() - idealWave(Wave::sine, positions[n])));
    }
    EXPECT_LT(worst, 1.0e-4);
}

TEST(OscillatorTest, StandsStillUntilSampleRateIsGiven)
{
    // No glide length yet: the advance stays where it was.
    WavetableSineRotaryOsc osc;
    osc.setFrequency(5.0f);
    osc.update();
    for (int n = 0; n < 5000; ++n)
        ASSERT_EQ(osc.tick(), 0.5f);
}

TEST(OscillatorTest, PositionWrapsExactlyAtTableEnd)
{
    // 11025 Hz at 44.1 kHz advances a quarter table per sample: the read points cycle through
    // 0, 256, 512, 768 for ever only if 1024 wraps to exactly 0.
    for (Wave wave : {Wave::sine, Wave::cosine})
    {
        SCOPED_TRACE(wave == Wave::sine ? "sine" : "cosine");
        auto osc = makeOscillator(wave);
        prepare(*osc, 44100.0f, 11025.0f, true);
        for (int n = 0; n < 10000; ++n)
            ASSERT_NEAR(osc->tick(), idealWave(wave, 256.0 * (n % 4)), 1.0e-6) << "call " << n;
    }
}

TEST(OscillatorTest, PositionInLastIntervalInterpolatesWithFirstEntry)
{
    // At a 1024 Hz sample rate, 1023.5 Hz advances 1023.5 positions per sample: the second call
    // reads halfway between table entries 1023 and 0.
    for (Wave wave : {Wave::sine, Wave::cosine})
    {
        SCOPED_TRACE(wave == Wave::sine ? "sine" : "cosine");
        auto osc = makeOscillator(wave);
        prepare(*osc, 1024.0f, 1023.5f, true);
        osc->tick();
        const double expected = 0.5 * idealWave(wave, 1023.0) + 0.5 * idealWave(wave, 0.0);
        EXPECT_NEAR(osc->tick(), expected, 1.0e-6);
    }
}

TEST(OscillatorTest, NegativeFrequencyRunsTheWaveBackwards)
{
    // -3 Hz folds into an advance just short of a whole period per sample, which the sampled wave
    // cannot tell from a step back.
    WavetableSineRotaryOsc forward, backward;
    prepare(forward, 44100.0f, 3.0f, true);
    prepare(backward, 44100.0f, -3.0f, true);
    for (int n = 0; n < 44100; ++n)
        ASSERT_NEAR(backward.tick(), 1.0 - forward.tick(), 1.0e-2) << "call " << n;
}

TEST(OscillatorTest, UnusableRatesNeverLeaveTheTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float huge = std::numeric_limits<float>::max();
    struct Case
    {
        float sampleRate;
        float hz;
    };
    const Case cases[] = {
        {44100.0f, nan},        {44100.0f, inf},       {44100.0f, -inf},     {44100.0f, huge},
        {44100.0f, -huge},      {44100.0f, 1.0e30f},   {44100.0f, 44100.0f}, {44100.0f, 1.0e6f},
        {44100.0f, 44099.996f}, {44100.0f, -1.0e-30f}, {0.0f, 1.0f},         {0.0f, 0.0f},
        {-44100.0f, 1.0f},      {nan, 1.0f},           {inf, 1.0f},          {1.0e-30f, 1.0f}};
    for (Wave wave : {Wave::sine, Wave::cosine})
    {
        for (const auto& c : cases)
        {
            for (bool snap : {false, true})
            {
                SCOPED_TRACE(testing::Message()
                             << "rate " << c.sampleRate << " hz " << c.hz << " snap " << snap);
                auto osc = makeOscillator(wave);
                prepare(*osc, c.sampleRate, c.hz, snap);
                for (int n = 0; n < 20000; ++n)
                {
                    const float v = osc->tick();
                    ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << "call " << n << " gave " << v;
                }

                // A usable rate afterwards brings back the exact wave of a fresh oscillator.
                prepare(*osc, 44100.0f, 2.0f, true);
                osc->clearState();
                auto fresh = makeOscillator(wave);
                prepare(*fresh, 44100.0f, 2.0f, true);
                for (int n = 0; n < 2000; ++n)
                    ASSERT_EQ(osc->tick(), fresh->tick()) << "call " << n;
            }
        }
    }
}

TEST(OscillatorTest, GlideToStandstillStaysInsideTheTable)
{
    // A glide down to 0 Hz has to come to rest inside the table, wherever the glide leaves the
    // wave, and must not creep on through rounding.
    for (float hz : {43.29f, 86.58f, 258.63f, 431.05f})
    {
        SCOPED_TRACE(testing::Message() << hz << " Hz");
        WavetableCosRotaryOsc osc;
        prepare(osc, 44100.0f, hz, true);
        osc.setFrequency(0.0f);
        osc.update();
        for (int n = 0; n < 200000; ++n)
        {
            const float v = osc.tick();
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << "call " << n << " gave " << v;
        }
        const float rest = osc.tick();
        for (int n = 0; n < 100000; ++n)
            ASSERT_EQ(osc.tick(), rest) << "call " << n;
    }
}

TEST(OscillatorTest, ClearStateRestartsAtSameSpeedAndInitialiseStops)
{
    WavetableCosRotaryOsc osc, fresh;
    prepare(osc, 48000.0f, 4.0f, true);
    prepare(fresh, 48000.0f, 4.0f, true);
    for (int n = 0; n < 12345; ++n)
        osc.tick();

    osc.clearState();
    for (int n = 0; n < 20000; ++n)
        ASSERT_EQ(osc.tick(), fresh.tick()) << "call " << n;

    osc.initialise();
    const float held = osc.tick();
    EXPECT_EQ(held, 1.0f); // back at index 0 and no advance
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ(osc.tick(), held);
}

TEST(OscillatorTest, PhaseAndAmplitudeDoNotShapeTheOutput)
{
    WavetableSineRotaryOsc plain, touched;
    prepare(plain, 44100.0f, 1.5f, true);
    prepare(touched, 44100.0f, 1.5f, true);
    touched.setAmplitude(0.25f);
    touched.setPhase(0.5f);
    for (int n = 0; n < 30000; ++n)
        ASSERT_EQ(touched.tick(), plain.tick());
}

// The sine and the cosine oscillator, run together, are the two coordinates of a point going round
// a circle: their outputs give the angle of the turn, in any part of it. Each case brings both a
// given share of a turn round in 1000 samples, sets the slow rate at once and measures the angle
// they advance over a hundredth of a turn. At every sample rate, in every part of the turn, the
// rate must hold to 0.1 %, and no rate may stand still.
TEST(OscillatorTest, SlowRatesKeepTheirSpeedInEveryPartOfTheTurnAtEverySampleRate)
{
    const float sampleRates[] = {22050.0f,  44100.0f,  48000.0f,  88200.0f,  96000.0f, 176400.0f,
                                 192000.0f, 352800.0f, 384000.0f, 705600.0f, 768000.0f};
    const float rates[] = {0.01f, 0.0171f, 0.0437f, 0.1f, 0.37f, 1.3f, 5.0f, 20.0f};
    const double startTurns[] = {0.0, 0.2, 0.45, 0.7, 0.95};
    constexpr double measuredTurns = 0.01;

    for (const float sampleRate : sampleRates)
    {
        for (const float hz : rates)
        {
            for (const double start : startTurns)
            {
                SCOPED_TRACE(testing::Message()
                             << hz << " Hz at " << sampleRate << " Hz from " << start << " of a turn");
                WavetableSineRotaryOsc sine;
                WavetableCosRotaryOsc cosine;
                auto angle = [&] { return std::atan2(2.0 * sine.tick() - 1.0, 2.0 * cosine.tick() - 1.0); };

                for (OscBaseClass* osc :
                     {static_cast<OscBaseClass*>(&sine), static_cast<OscBaseClass*>(&cosine)})
                {
                    prepare(*osc, sampleRate, static_cast<float>(start * sampleRate / 1000.0), true);
                    for (int n = 0; n < 1000; ++n)
                        osc->tick();
                    prepare(*osc, sampleRate, hz, true);
                }

                const auto count =
                    static_cast<long>(std::lround(measuredTurns * static_cast<double>(sampleRate) / hz));
                const double before = angle();
                for (long n = 1; n < count; ++n)
                {
                    sine.tick();
                    cosine.tick();
                }
                const double advance = std::remainder(angle() - before, twoPi);
                const double measuredHz =
                    advance / twoPi / static_cast<double>(count) * static_cast<double>(sampleRate);
                ASSERT_NEAR(measuredHz / hz, 1.0, 1.0e-3);
            }
        }
    }
}
