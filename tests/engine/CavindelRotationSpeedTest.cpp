// How fast the rotation turns at slow rates and high sample rates, measured from the output over
// a stretch of the turn.
//
// With Distance at its top, Width 0, Intensity 0 and Mix at 100 % the level of a steady tone
// follows the rotation: it is the level of the same render with Distance 0 (no amplitude
// modulation) times 0.5 + 0.5 cos(angle). Dividing the two levels window by window gives the
// rotation's angle at every moment, so a few seconds of a slow turn give its speed without
// waiting for a whole turn. The rotation is first brought into the second half of its turn at a
// brisk rate, then set to the rate under test.
#include "CavindelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace cavindel_test;

namespace
{
struct SpeedCase
{
    std::string name;
    float sampleRate;
    bool synced;
    float value; // normalised Rate, or RateSync when synced
    float tempo;
    double expectedHz;
};

std::ostream& operator<<(std::ostream& stream, const SpeedCase& c)
{
    return stream << c.name;
}

// The free rate the Rate law promises, (9^v - 1) / 8 x 20 Hz, never below the 0.01 Hz floor.
double freeRate(float value)
{
    return std::max((std::pow(9.0, static_cast<double>(value)) - 1.0) * 0.125 * 20.0, 0.01);
}

// A division of `eighths` eighth notes per rotation at `tempo` beats per minute.
double syncedRate(double eighths, double tempo)
{
    return 1.0 / ((60.0 / tempo) * eighths * 0.5);
}

// Rate 0.25 turns at 1.83 Hz: 0.37 s bring the rotation about 0.7 of a turn round, into the
// half of the turn (table positions 512 to 1023) where a coarse position fails first.
constexpr float briskRate = 0.25f;
constexpr double briskSeconds = 0.37;
// Time for the glide to the rate under test and for the filters to forget the brisk turn.
constexpr double settleSeconds = 0.25;

// Renders the case's tone with the given Distance: brisk turn, change to the rate under test,
// then the measured stretch.
std::vector<float> render(const SpeedCase& c, float distance, size_t tonePeriod, double stretchSeconds)
{
    const auto values = [&]
    {
        auto v = hostDefaults();
        v[kDistance] = distance;
        v[kMix] = 1.0f;
        v[kWidth] = 0.0f;
        v[kIntensity] = 0.0f;
        v[kSyncOn] = 0.0f;
        v[kRate] = briskRate;
        v[kRateSync] = c.synced ? c.value : 0.0f;
        return v;
    }();
    constexpr int blockSize = 512;
    auto module = makePrepared(c.sampleRate, blockSize, values, c.tempo);

    const double sampleRate = c.sampleRate;
    const auto total = static_cast<size_t>((briskSeconds + settleSeconds + stretchSeconds) * sampleRate);
    auto out = sine(total, sampleRate / static_cast<double>(tonePeriod), sampleRate);
    const auto briskBlocks = static_cast<size_t>(briskSeconds * sampleRate) / blockSize;
    for (size_t start = 0, block = 0; start < out.size(); start += blockSize, ++block)
    {
        if (block == briskBlocks)
            change(*module, c.synced ? kSyncOn : kRate, c.synced ? 1.0f : c.value);
        const auto count = std::min(static_cast<size_t>(blockSize), out.size() - start);
        module->processMono(out.data() + start, static_cast<int>(count));
    }
    return out;
}

struct Measurement
{
    double turnsPerSecond;
    double firstLevel; // the rotation's level (0 to 1) at the start and the end of the stretch
    double lastLevel;
};

// The rotation's speed over the stretch: a straight line fitted to its angle, window by window.
Measurement measure(const SpeedCase& c, double stretchSeconds)
{
    // A tone of about 300 Hz with a whole number of samples per period; four periods a window.
    const auto tonePeriod = static_cast<size_t>(std::lround(c.sampleRate / 300.0f));
    const size_t window = 4 * tonePeriod;
    const auto modulated = render(c, 1.0f, tonePeriod, stretchSeconds);
    const auto steady = render(c, 0.0f, tonePeriod, stretchSeconds);

    const double sampleRate = c.sampleRate;
    const auto first = static_cast<size_t>((briskSeconds + settleSeconds) * sampleRate);
    double n = 0.0, sumT = 0.0, sumA = 0.0, sumTT = 0.0, sumTA = 0.0;
    Measurement result{0.0, -1.0, -1.0};
    for (size_t start = first; start + window <= modulated.size(); start += window)
    {
        const double level = rms(modulated, start, start + window) / rms(steady, start, start + window);
        if (result.firstLevel < 0.0)
            result.firstLevel = level;
        result.lastLevel = level;
        const double angle = std::acos(std::clamp(2.0 * level - 1.0, -1.0, 1.0));
        const double t = (static_cast<double>(start) + 0.5 * static_cast<double>(window)) / sampleRate;
        n += 1.0;
        sumT += t;
        sumA += angle;
        sumTT += t * t;
        sumTA += t * angle;
    }
    const double slope = (n * sumTA - sumT * sumA) / (n * sumTT - sumT * sumT);
    result.turnsPerSecond = std::abs(slope) / (2.0 * M_PI);
    return result;
}

class CavindelRotationSpeed : public ::testing::TestWithParam<SpeedCase>
{
};
} // namespace

// A few seconds of the turn, at most about a tenth of it, must run at the set rate to 0.1 %.
TEST_P(CavindelRotationSpeed, SlowRotationKeepsItsRateInTheSecondHalfOfTheTurn)
{
    const auto& c = GetParam();
    const double stretchSeconds = std::min(4.0, 0.1 / c.expectedHz);
    const auto m = measure(c, stretchSeconds);

    // The stretch lies where the level says the angle well: clear of the turn's top and bottom.
    EXPECT_GT(std::min(m.firstLevel, m.lastLevel), 0.1) << c.name;
    EXPECT_LT(std::max(m.firstLevel, m.lastLevel), 0.95) << c.name;
    EXPECT_NEAR(m.turnsPerSecond / c.expectedHz, 1.0, 1.0e-3)
        << c.name << ": one turn should take " << 1.0 / c.expectedHz << " s, measured "
        << 1.0 / m.turnsPerSecond << " s";
}

std::vector<SpeedCase> speedCases()
{
    // Rate 0 runs at the 0.01 Hz floor; 0.0031 gives about 0.0171 Hz, 0.0075 about 0.042 Hz.
    const float slowerRate = 0.0031f, slowRate = 0.0075f;
    const float division8to1 = 0.0f; // "8/1": 64 eighths
    std::vector<SpeedCase> cases;
    for (const float sampleRate : {48000.0f, 192000.0f, 384000.0f})
    {
        const auto khz = std::to_string(static_cast<int>(sampleRate / 1000.0f)) + "kHz";
        auto add = [&](const std::string& what, bool synced, float value, double expectedHz) {
            cases.push_back({what + "_at_" + khz, sampleRate, synced, value, 120.0f, expectedHz});
        };
        add("RateZero", false, 0.0f, freeRate(0.0f));
        add("Rate0_0031", false, slowerRate, freeRate(slowerRate));
        add("Rate0_0075", false, slowRate, freeRate(slowRate));
        add("EightWholeNotes", true, division8to1, syncedRate(64.0, 120.0));
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SlowRatesAndHighSampleRates, CavindelRotationSpeed,
                         ::testing::ValuesIn(speedCases()), [](const auto& test) { return test.param.name; });
