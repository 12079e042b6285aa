// The module's laws as a listener measures them from the output: the rotation period of every
// tempo-sync division, the pan law, the mix law and the crossover frequency. Each case is one
// row of a table and carries its name, so a failure says which division, pan position, mix
// value or crossover setting is wrong, not only that the output differs.
#include "CavindelTestSupport.h"
#include "ParameterMappings.h"
#include "WavetableSineRotaryOsc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace cavindel_test;

namespace
{
Values with(Values values, std::initializer_list<std::pair<int, float>> changes)
{
    for (const auto& [index, value] : changes)
        values[static_cast<size_t>(index)] = value;
    return values;
}

std::string safeName(std::string text)
{
    for (auto& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

//==============================================================================
// Rotation period of the tempo-sync divisions.

struct Division
{
    const char* label;
    double eighths; // length of one rotation in eighth notes
};

// The nineteen divisions in the order of the host's choice; the triplets are the decimals shown,
// not exact thirds.
const Division divisions[] = {
    {"8/1", 64.0},    {"4/1", 32.0},    {"2/1", 16.0},   {"1/1", 8.0},     {"1/2D", 6.0},
    {"1/2", 4.0},     {"1/2T", 2.666},  {"1/4D", 3.0},   {"1/4", 2.0},     {"1/4T", 1.333},
    {"1/8D", 1.5},    {"1/8", 1.0},     {"1/8T", 0.666}, {"1/16D", 0.75},  {"1/16", 0.5},
    {"1/16T", 0.333}, {"1/32D", 0.375}, {"1/32", 0.25},  {"1/32T", 0.166},
};

struct DivisionCase
{
    int index;
    double tempo;
};

class SyncDivisionRotationPeriod : public ::testing::TestWithParam<DivisionCase>
{
};

// Rising crossings of the envelope through the middle of its swing, linearly interpolated, in
// envelope steps.
std::vector<double> risingMidCrossings(const std::vector<double>& env)
{
    const auto [lo, hi] = std::minmax_element(env.begin(), env.end());
    const double middle = 0.5 * (*lo + *hi);
    std::vector<double> crossings;
    for (size_t i = 1; i < env.size(); ++i)
        if (env[i - 1] < middle && env[i] >= middle)
            crossings.push_back(static_cast<double>(i - 1) + (middle - env[i - 1]) / (env[i] - env[i - 1]));
    return crossings;
}

// With Distance at 1 the amplitude follows the rotation from full level down to silence and back;
// the time between the rising edges of that swell is one rotation.
TEST_P(SyncDivisionRotationPeriod, OneRotationLastsTheDivisionsEighthsAtTheTempo)
{
    const auto [index, tempo] = GetParam();
    const auto& division = divisions[index];
    constexpr float sampleRate = 48000.0f;
    constexpr size_t window = 48; // 1 ms, exactly one period of the 1 kHz tone

    const auto values = with(hostDefaults(), {{kSyncOn, 1.0f},
                                              {kRateSync, static_cast<float>(index) / 18.0f},
                                              {kDistance, 1.0f},
                                              {kMix, 1.0f},
                                              {kWidth, 0.0f},
                                              {kIntensity, 0.0f}});
    auto module = makePrepared(sampleRate, 512, values, static_cast<float>(tempo));

    const double expectedSeconds = (60.0 / tempo) * division.eighths * 0.5;
    const double rotations = std::max(4.0, std::ceil(2.0 / expectedSeconds)) + 1.0;
    auto out = sine(static_cast<size_t>(expectedSeconds * rotations * sampleRate), 1000.0, sampleRate);
    processMono(*module, out, 512);

    const auto crossings = risingMidCrossings(envelope(out, window));
    ASSERT_GE(crossings.size(), 3u) << "the level does not swing with the rotation";
    const double measuredSeconds = (crossings.back() - crossings.front()) /
                                   static_cast<double>(crossings.size() - 1) * window / sampleRate;
    // A neighbouring division lies at least 11 % away; how exactly the slowest rotations keep
    // their rate is measured more closely in CavindelRotationSpeedTest.
    EXPECT_NEAR(measuredSeconds / expectedSeconds, 1.0, 0.01)
        << division.label << " at " << tempo << " bpm: one rotation should last " << expectedSeconds
        << " s, measured " << measuredSeconds << " s";
}

std::vector<DivisionCase> everyDivisionAtTwoTempos()
{
    std::vector<DivisionCase> cases;
    for (const double tempo : {120.0, 87.0})
        for (int index = 0; index < 19; ++index)
            cases.push_back({index, tempo});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryDivision, SyncDivisionRotationPeriod,
                         ::testing::ValuesIn(everyDivisionAtTwoTempos()),
                         [](const auto& testCase)
                         {
                             return safeName(divisions[testCase.param.index].label) + "_at_" +
                                    std::to_string(static_cast<int>(testCase.param.tempo)) + "bpm";
                         });

//==============================================================================
// Pan law.

// One pan sweep from one side (0) through the centre (0.5) to the other (1), in twelve steps.
constexpr double panPoints[] = {0.0, 0.1, 0.3, 0.35, 0.4, 0.475, 0.5, 0.525, 0.6, 0.65, 0.7, 0.9, 1.0};

// Share of the power in the right channel at rotation position u (0..1).
double expectedRightShare(double u, double width, bool reverse)
{
    const double p = std::clamp((reverse ? 1.0 - u : u) * 12.0, 0.0, 12.0);
    const int i = std::min(static_cast<int>(p), 11);
    const double f = p - i;
    return ((1.0 - f) * panPoints[i] + f * panPoints[i + 1]) * width + (1.0 - width) * 0.5;
}

struct PanCase
{
    const char* name;
    float width;
    bool reverse;
};

class PanLaw : public ::testing::TestWithParam<PanCase>
{
};

// A tone far above the crossover lies wholly in the high band, which the rotation pans from one
// side to the other: the right channel carries the share E of the power and the left 1 - E,
// with E read from the pan points at the rotation's position, and the two together keep the power
// of the unpanned sound. The position comes from an oscillator like the module's, started the
// same way.
TEST_P(PanLaw, ThePowerMovesBetweenTheChannelsAlongThePanPoints)
{
    const auto c = GetParam();
    constexpr float sampleRate = 48000.0f;
    constexpr size_t window = 96; // 2 ms, six periods of the 3 kHz tone
    constexpr float rate = 0.05f; // normalised: about 0.29 Hz, one sweep in 3.4 s

    const auto values = with(hostDefaults(), {{kStereoOn, 1.0f},
                                              {kReverseOn, c.reverse ? 1.0f : 0.0f},
                                              {kWidth, c.width},
                                              {kDistance, 0.0f},
                                              {kCrossoverFreq, 0.0f},
                                              {kCrossoverShiftOn, 0.0f},
                                              {kSyncOn, 0.0f},
                                              {kRate, rate},
                                              {kMix, 1.0f},
                                              {kIntensity, 0.0f}});
    auto module = makePrepared(sampleRate, 512, values);

    WavetableSineRotaryOsc position;
    position.setSampleRate(sampleRate);
    position.reset();
    position.setFrequency(freeRateHz(rate));
    position.update();
    position.snapGlide();

    const size_t length = static_cast<size_t>(sampleRate * 3.6f);
    auto left = sine(length, 3000.0, sampleRate);
    auto right = left;
    processStereo(*module, left, right, 512);

    // The same tone unpanned (StereoOn off): the level the two channels share between them.
    auto unpanned = sine(length, 3000.0, sampleRate);
    auto unpannedRight = unpanned;
    auto reference = makePrepared(sampleRate, 512, with(values, {{kStereoOn, 0.0f}}));
    processStereo(*reference, unpanned, unpannedRight, 512);

    std::vector<double> expected(length);
    for (auto& e : expected)
        e = expectedRightShare(static_cast<double>(position.tick()), c.width, c.reverse);

    int checked = 0;
    // The first windows hold the high-pass's settling.
    for (size_t start = 20 * window; start + window <= length; start += window)
    {
        double leftPower = 0.0, rightPower = 0.0, unpannedPower = 0.0, share = 0.0;
        for (size_t n = start; n < start + window; ++n)
        {
            leftPower += static_cast<double>(left[n]) * left[n];
            rightPower += static_cast<double>(right[n]) * right[n];
            unpannedPower += static_cast<double>(unpanned[n]) * unpanned[n];
            share += expected[n];
        }
        share /= static_cast<double>(window);
        ASSERT_NEAR(rightPower / (leftPower + rightPower), share, 2.0e-3)
            << "right channel's share of the power at " << start << " samples";
        // Constant power: wherever the sound stands, both channels together carry twice the
        // power of one unpanned channel, as they do unpanned.
        ASSERT_NEAR((leftPower + rightPower) / (2.0 * unpannedPower), 1.0, 2.0e-3)
            << "power of both channels at " << start << " samples";
        ++checked;
    }
    EXPECT_GT(checked, 1500);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, PanLaw,
                         ::testing::Values(PanCase{"FullWidth", 1.0f, false},
                                           PanCase{"FullWidthReversed", 1.0f, true},
                                           PanCase{"HalfWidth", 0.5f, false},
                                           PanCase{"QuarterWidthReversed", 0.25f, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

//==============================================================================
// Mix law.

struct MixCase
{
    const char* name;
    float mix;
};

class MixLaw : public ::testing::TestWithParam<MixCase>
{
};

// The output at Mix m is the wet signal (what Mix 1 gives) times a and the dry signal (what Mix 0
// gives) times b. Mix m weighs them m and 1 - m, and a compensation of 1 + 2m below the middle
// (3 - 2m above) brings the sum back to full level: at 0.5 both halves stand at 1. The same holds
// whether Mix was set before playing or turned while playing (once its ramp is over).
TEST_P(MixLaw, WetAndDryLevelsFollowTheCompensatedCrossfade)
{
    const auto c = GetParam();
    constexpr float sampleRate = 44100.0f;
    constexpr size_t afterRamps = 4096;
    const auto input = noise(22050, 11);

    auto render = [&](float mix, bool turnedWhilePlaying)
    {
        auto module =
            makePrepared(sampleRate, 512, with(hostDefaults(), {{kMix, turnedWhilePlaying ? 0.5f : mix}}));
        if (turnedWhilePlaying)
            change(*module, kMix, mix);
        auto out = input;
        processMono(*module, out, 512);
        return out;
    };
    const auto wet = render(1.0f, false);
    const auto dry = render(0.0f, false);

    for (const bool turnedWhilePlaying : {false, true})
    {
        SCOPED_TRACE(turnedWhilePlaying ? "Mix turned while playing" : "Mix set before playing");
        const auto mixed = render(c.mix, turnedWhilePlaying);

        // Least squares: mixed = a * wet + b * dry.
        double ww = 0.0, dd = 0.0, wd = 0.0, mw = 0.0, md = 0.0;
        for (size_t n = afterRamps; n < input.size(); ++n)
        {
            const double w = wet[n], d = dry[n], m = mixed[n];
            ww += w * w;
            dd += d * d;
            wd += w * d;
            mw += m * w;
            md += m * d;
        }
        const double determinant = ww * dd - wd * wd;
        ASSERT_GT(determinant, 0.1 * ww * dd) << "wet and dry are too alike to tell apart";
        const double a = (mw * dd - md * wd) / determinant;
        const double b = (md * ww - mw * wd) / determinant;

        const double m = c.mix;
        const double compensation = m <= 0.5 ? 1.0 + 2.0 * m : 3.0 - 2.0 * m;
        EXPECT_NEAR(a, compensation * m, 1.0e-4) << "level of the wet signal at Mix " << m;
        EXPECT_NEAR(b, compensation * (1.0 - m), 1.0e-4) << "level of the dry signal at Mix " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(MiddleValues, MixLaw,
                         ::testing::Values(MixCase{"Mix0_1", 0.1f}, MixCase{"Mix0_3", 0.3f},
                                           MixCase{"Mix0_45", 0.45f}, MixCase{"Mix0_5", 0.5f},
                                           MixCase{"Mix0_53", 0.53f}, MixCase{"Mix0_6", 0.6f},
                                           MixCase{"Mix0_85", 0.85f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

//==============================================================================
// Crossover frequency.

struct CrossoverCase
{
    const char* name;
    float value; // normalised CrossoverFreq
};

class CrossoverFrequency : public ::testing::TestWithParam<CrossoverCase>
{
};

// The crossover's corner in hertz: ((1.04121995^v - 1) / 0.04121995) x 990 + 10.
double expectedCrossoverHz(double v)
{
    return (std::pow(1.04121995, v) - 1.0) / 0.04121995 * 990.0 + 10.0;
}

// Gain of the crossover's high-pass (Q 1, bilinear with the corner pre-warped) at hz.
double highPassGain(double hz, double cornerHz, double sampleRate)
{
    const double w = std::tan(M_PI * hz / sampleRate) / std::tan(M_PI * cornerHz / sampleRate);
    const double w2 = w * w;
    return w2 / std::sqrt((1.0 - w2) * (1.0 - w2) + w2);
}

// Amplitude of the tone at hz in samples [start, start + count), by projection.
double toneAmplitude(const std::vector<float>& samples, size_t start, size_t count, double hz,
                     double sampleRate)
{
    double s = 0.0, co = 0.0;
    for (size_t n = start; n < start + count; ++n)
    {
        const double phase = 2.0 * M_PI * hz * static_cast<double>(n) / sampleRate;
        s += samples[n] * std::sin(phase);
        co += samples[n] * std::cos(phase);
    }
    return 2.0 * std::sqrt(s * s + co * co) / static_cast<double>(count);
}

// With the crossover shift on and Distance 0, the output holds the high band alone. A tone at the
// corner the mapping promises passes the high-pass at unity gain (its Q); measured against the
// same tone with the crossover at its lowest, so the fixed DC blockers and levels cancel.
TEST_P(CrossoverFrequency, TheHighBandPassesAToneAtTheMappedCornerAtUnityGain)
{
    const auto c = GetParam();
    constexpr float sampleRate = 48000.0f;
    const double corner = expectedCrossoverHz(c.value);

    auto highBandAmplitude = [&](float crossover)
    {
        const auto values = with(hostDefaults(), {{kCrossoverShiftOn, 1.0f},
                                                  {kCrossoverFreq, crossover},
                                                  {kDistance, 0.0f},
                                                  {kWidth, 0.0f},
                                                  {kMix, 1.0f},
                                                  {kIntensity, 0.0f},
                                                  {kSyncOn, 0.0f},
                                                  {kRate, 0.0f}});
        auto module = makePrepared(sampleRate, 512, values);
        auto out = sine(static_cast<size_t>(sampleRate), corner, sampleRate);
        processMono(*module, out, 512);
        // The second half second, cut to whole periods of the tone.
        const auto periods = std::floor(0.5 * corner);
        const auto count = static_cast<size_t>(std::lround(periods * sampleRate / corner));
        return toneAmplitude(out, out.size() - count, count, corner, sampleRate);
    };

    const double ratio = highBandAmplitude(c.value) / highBandAmplitude(0.0f);
    const double expected = 1.0 / highPassGain(corner, 10.0, sampleRate);
    EXPECT_NEAR(ratio, expected, 2.0e-3 * expected)
        << "CrossoverFreq " << c.value << " should put the corner at " << corner << " Hz";
}

INSTANTIATE_TEST_SUITE_P(SeveralPoints, CrossoverFrequency,
                         ::testing::Values(CrossoverCase{"Value0_08", 0.08f},
                                           CrossoverCase{"Value0_25", 0.25f}, CrossoverCase{"Value0_5", 0.5f},
                                           CrossoverCase{"Value0_75", 0.75f}, CrossoverCase{"Value1", 1.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
} // namespace

namespace
{
//==============================================================================
// What the module does of its own accord.

// Before anyone sets a parameter the module plays with its own defaults: on, Rate, Depth,
// Distance, Intensity, Crossover, Mix, Level and Width in the middle, the division "1/1", every
// other switch off.
TEST(CavindelOwnDefaults, AModuleGivenNoParametersPlaysAsWithItsStatedDefaults)
{
    constexpr float sampleRate = 44100.0f;
    Cavindel untouched;
    untouched.setSampleRate(sampleRate);
    untouched.setBlockSize(512, true);
    untouched.reset();
    untouched.setTempo(120.0f);
    untouched.snapToParameters();

    const Values stated{1.0f, 0.0f, 0.5f, 3.0f / 18.0f, 0.5f, 0.5f, 0.5f,
                        0.0f, 0.5f, 0.5f, 0.5f,         0.5f, 0.0f, 0.0f};
    auto given = makePrepared(sampleRate, 512, stated);

    auto a = noise(44100, 21);
    auto b = a;
    processMono(untouched, a, 512);
    processMono(*given, b, 512);
    EXPECT_EQ(a, b);
}

// The wet signal passes two DC blockers with their corners at 10 Hz: a 10 Hz tone keeps half its
// level (each blocker 1/sqrt(2)), one at 40 Hz nearly all of it. Measured against the dry signal,
// which passes no blocker. The rotation stands nearly still, so the swept all-pass stages move no
// level into side bands.
TEST(CavindelDcBlockers, TheWetSignalKeepsHalfItsLevelAtTenHertz)
{
    constexpr float sampleRate = 48000.0f;
    auto level = [&](float mix, double hz)
    {
        const auto values = with(hostDefaults(), {{kMix, mix},
                                                  {kDistance, 0.0f},
                                                  {kWidth, 0.0f},
                                                  {kIntensity, 0.0f},
                                                  {kCrossoverFreq, 1.0f},
                                                  {kCrossoverShiftOn, 0.0f},
                                                  {kSyncOn, 0.0f},
                                                  {kRate, 0.0f}});
        auto module = makePrepared(sampleRate, 512, values);
        auto out = sine(static_cast<size_t>(sampleRate * 4.0f), hz, sampleRate);
        processMono(*module, out, 512);
        const auto count = static_cast<size_t>(std::lround(std::floor(2.0 * hz) * sampleRate / hz));
        return toneAmplitude(out, out.size() - count, count, hz, sampleRate);
    };
    for (const double hz : {10.0, 40.0})
    {
        const double perBlocker = hz / std::sqrt(hz * hz + 10.0 * 10.0);
        EXPECT_NEAR(level(1.0f, hz) / level(0.0f, hz), perBlocker * perBlocker, 0.01) << hz << " Hz";
    }
}

// With Rate at 0 the rotation does not stop: it turns once in 100 s, the floor's period.
TEST(CavindelRateFloor, RateZeroStillTurnsOnceInAHundredSeconds)
{
    constexpr float sampleRate = 41943.04f; // 0.01 Hz advances the table by exactly 2^-12 per sample
    constexpr size_t window = 4194;         // about 0.1 s
    const auto values = with(hostDefaults(), {{kSyncOn, 0.0f},
                                              {kRate, 0.0f},
                                              {kDistance, 1.0f},
                                              {kMix, 1.0f},
                                              {kWidth, 0.0f},
                                              {kIntensity, 0.0f}});
    auto module = makePrepared(sampleRate, 512, values);
    auto out = sine(static_cast<size_t>(sampleRate * 230.0f), 1000.0, sampleRate);
    processMono(*module, out, 512);

    const auto crossings = risingMidCrossings(envelope(out, window));
    ASSERT_EQ(crossings.size(), 2u);
    const double seconds = (crossings[1] - crossings[0]) * window / sampleRate;
    EXPECT_NEAR(seconds, 100.0, 0.5);
}
} // namespace
