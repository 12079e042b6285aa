/*
 * Drives prepared Cavindel modules with seeded noise and sines through the shared helpers and
 * checks their output sample by sample, often bit-exact against a second module given the same or
 * mirrored input. The bypass and fade tests switch OnBypass mid-stream with change() and measure
 * each sample's dry share against a module that stays on. The mix, stereo and distance tests vary
 * one or two normalised values on top of the host defaults, and the rotation tests read the
 * modulation period from a 10 ms RMS envelope. The rest split audio into random blocks, feed
 * out-of-range or non-finite values, run long stretches at thirteen sample rates, and write
 * parameters from a second thread while audio runs.
 */
#include "CavindelTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace cavindel_test;

namespace
{
// Takes the array by value, so calls can nest: each call returns a copy with one normalised value
// replaced and leaves the caller's array as it was.
Values withValue(Values values, int index, float value)
{
    values[static_cast<size_t>(index)] = value;
    return values;
}

Values effectOff()
{
    // Host defaults with OnBypass at 0; the switch test further down shows that 0 reads as Off.
    return withValue(hostDefaults(), kOnBypass, 0.0f);
}
} // namespace

TEST(CavindelBypass, OffPassesEveryBlockUnchangedAndFreezesTheRotation)
{
    // Two modules prepared Off; one of them sits through ten seconds of audio before both are
    // switched on. If the rotation had moved while off, their outputs would differ afterwards.
    auto idle = makePrepared(44100.0f, 512, effectOff());
    auto fresh = makePrepared(44100.0f, 512, effectOff());

    const auto input = noise(441000, 7);
    auto passed = input;
    // Ten seconds at 44100 Hz in 512-sample blocks; Off must leave every sample bit-identical to
    // the input.
    processMono(*idle, passed, 512);
    EXPECT_EQ(passed, input);

    change(*idle, kOnBypass, 1.0f);
    change(*fresh, kOnBypass, 1.0f);
    auto a = noise(44100, 8);
    auto b = a;
    processMono(*idle, a, 512);
    processMono(*fresh, b, 512);
    EXPECT_EQ(a, b);
    // Without this check, a module that did nothing once switched on would also pass the equality
    // above.
    EXPECT_NE(a, noise(44100, 8));
}

struct FadeCase
{
    float sampleRate;
    // Expected fade length in samples at that rate: the sample at which the dry share reaches 1.
    int length;
};

class CavindelFade : public ::testing::TestWithParam<FadeCase>
{
};

TEST_P(CavindelFade, SwitchingOffFadesLinearlyOverFourAndAHalfMillisecondsThenPassesTheInput)
{
    const auto [sampleRate, length] = GetParam();
    auto fading = makePrepared(sampleRate, 512, hostDefaults());
    auto staying = makePrepared(sampleRate, 512, hostDefaults());

    // Both modules play the same warm-up so their state matches before only one is switched off;
    // wet then holds what the fading module would have produced had it stayed on.
    auto warmUp = noise(8192, 3);
    auto warmUpCopy = warmUp;
    processMono(*fading, warmUp, 512);
    processMono(*staying, warmUpCopy, 512);

    change(*fading, kOnBypass, 0.0f);
    const auto input = noise(4096, 4);
    auto output = input;
    auto wet = input;
    processMono(*fading, output, 512);
    processMono(*staying, wet, 512);

    // Sample i is dry * g + wet * (1 - g): the dry share g rises by 1/length per sample.
    for (size_t i = 1; i < static_cast<size_t>(length); ++i)
    {
        const double span = static_cast<double>(input[i]) - wet[i];
        // Where dry and wet nearly coincide, the ratio divides by a tiny span and magnifies
        // rounding, so those samples are skipped.
        if (std::abs(span) < 0.05)
            continue;
        const double share = (static_cast<double>(output[i]) - wet[i]) / span;
        // For example, at 48000 Hz with length 215, sample 100 must show a dry share of 100/215 ≈
        // 0.465.
        ASSERT_NEAR(share, static_cast<double>(i) / length, 2.0e-4) << "sample " << i;
    }

    // Single-precision accumulation lands the gains just short of 1, so the fade closes one
    // or two samples after its nominal length; from then on the input passes unchanged.
    size_t lastDifferent = 0;
    for (size_t i = 0; i < output.size(); ++i)
        if (output[i] != input[i])
            lastDifferent = i;
    // lastDifferent + 1 counts the samples up to the last altered one; together with the next
    // check it must lie in [length, length + 2], e.g. 215 to 217 at 48000 Hz.
    EXPECT_GE(static_cast<int>(lastDifferent) + 1, length);
    EXPECT_LE(static_cast<int>(lastDifferent) + 1, length + 2);
    // After the fade the module reports Off, not a fading state.
    EXPECT_EQ(fading->getBypassState(), Cavindel::BypassState::Off);
}

// The fade lengths per rate as the module is expected to produce them; each case runs the whole
// fade test.
INSTANTIATE_TEST_SUITE_P(SampleRates, CavindelFade,
                         ::testing::Values(FadeCase{44100.0f, 198}, FadeCase{48000.0f, 215},
                                           FadeCase{96000.0f, 431}, FadeCase{32000.0f, 144}));

TEST(CavindelBypass, AFadeTurnedBackHalfWayReturnsSmoothlyToTheEffect)
{
    // Switched off, then on again after 96 of the fade's 215 samples: the dry share climbs,
    // turns and falls back by one step per sample, and once it is gone the output is exactly the
    // effect's, as if never switched.
    constexpr int blockSize = 32;
    // The 48000 Hz fade length from the cases above.
    constexpr double length = 215.0;
    auto turning = makePrepared(48000.0f, blockSize, hostDefaults());
    auto staying = makePrepared(48000.0f, blockSize, hostDefaults());
    auto warmUp = noise(4096, 3);
    auto warmUpCopy = warmUp;
    processMono(*turning, warmUp, blockSize);
    processMono(*staying, warmUpCopy, blockSize);

    const auto input = noise(2048, 4);
    auto output = input;
    auto wet = input;
    change(*turning, kOnBypass, 0.0f);
    // With blocks of 32, the switch back falls on a block boundary at sample 96, the start of the
    // fourth block.
    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        if (start == 96)
            change(*turning, kOnBypass, 1.0f);
        turning->processMono(output.data() + start, blockSize);
        staying->processMono(wet.data() + start, blockSize);
    }

    for (size_t i = 1; i < 300; ++i)
    {
        const double span = static_cast<double>(input[i]) - wet[i];
        if (std::abs(span) < 0.05)
            continue;
        const double share = (static_cast<double>(output[i]) - wet[i]) / span;
        // The share climbs to 96/215 at the turn, then falls one step per sample and reaches 0 at
        // 192 = 2 × 96, after which the expected value is clamped to 0. For example, sample 150
        // expects (192 − 150)/215 = 42/215 ≈ 0.195.
        const double expected = i <= 96 ? i / length : std::max(0.0, (192.0 - i) / length);
        ASSERT_NEAR(share, expected, 2.0e-4) << "sample " << i;
    }
    EXPECT_EQ(turning->getBypassState(), Cavindel::BypassState::On);
    // From sample 200, past the 192 where the share reached zero, the output must match the
    // staying module's output bit for bit.
    EXPECT_TRUE(std::equal(output.begin() + 200, output.end(), wet.begin() + 200));
}

TEST(CavindelBypass, AFadeInTurnedBackHalfWayReturnsSmoothlyToTheDrySignal)
{
    // The mirror case: switched on, then off again after 96 of the fade's 215 samples. The
    // effect's share climbs, turns and falls back by one step per sample, never below nothing,
    // and once it is gone the output is the input itself.
    constexpr int blockSize = 32;
    constexpr double length = 215.0;
    auto turning = makePrepared(48000.0f, blockSize, hostDefaults());
    auto staying = makePrepared(48000.0f, blockSize, hostDefaults());
    // Both modules go through the same Off, warm-up and On steps, so at input sample 0 they start
    // identical fade-ins.
    for (auto* module : {turning.get(), staying.get()})
    {
        change(*module, kOnBypass, 0.0f);
        auto warmUp = noise(4096, 5);
        processMono(*module, warmUp, blockSize);
        // ASSERT stops the test if 4096 samples did not finish the fade-out, because the shares
        // measured later assume a module that starts fully Off.
        ASSERT_EQ(module->getBypassState(), Cavindel::BypassState::Off);
        change(*module, kOnBypass, 1.0f);
    }

    const auto input = noise(2048, 6);
    auto output = input;
    auto wet = input; // the other's output, fading in for good
    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        if (start == 96)
            change(*turning, kOnBypass, 0.0f);
        turning->processMono(output.data() + start, blockSize);
        staying->processMono(wet.data() + start, blockSize);
    }

    // Both start with the same fade, so the effect's share in the turned one is measured
    // against its share in the other: the same up to the turn, then falling while the other's
    // climbs on.
    for (size_t i = 1; i < 300; ++i)
    {
        // The span runs from the input to the staying module's output, which is itself still
        // partly dry while its own fade-in runs.
        const double span = static_cast<double>(wet[i]) - input[i];
        if (std::abs(span) < 0.05)
            continue;
        const double relativeShare = (static_cast<double>(output[i]) - input[i]) / span;
        const double staysShare = std::min(1.0, i / length);
        const double turnsShare = i <= 96 ? i / length : std::max(0.0, (192.0 - i) / length);
        // For example, at sample 150 staysShare is 150/215 and turnsShare is 42/215, so the ratio
        // must be 0.28.
        ASSERT_NEAR(relativeShare, turnsShare / staysShare, 5.0e-4) << "sample " << i;
    }
    EXPECT_EQ(turning->getBypassState(), Cavindel::BypassState::Off);
    // From sample 200 the turned module must pass the input through unchanged.
    EXPECT_TRUE(std::equal(output.begin() + 200, output.end(), input.begin() + 200));
}

TEST(CavindelBypass, SwitchingOnAgainStartsFromTheSameStateWhateverPlayedBefore)
{
    // A fade-out clears delay lines, filters and the rotation; two modules that played
    // different audio for different times before sound the same once switched on again. The
    // delay lines are silenced over the blocks after the fade, so the cases switch on again
    // after the clearing is long done, in the block right after the fade, and half-way through.
    struct Case
    {
        size_t offLength;
        int blockSize;
    };
    for (const auto& c : {Case{2048, 256}, Case{256, 256}, Case{320, 32}})
    {
        // Each call builds a fresh module. Only the warm-up length and the seed differ between the
        // two calls; the off period and the block size come from the case.
        auto cycle = [&c](size_t warmUpLength, unsigned seed)
        {
            auto module = makePrepared(48000.0f, c.blockSize, hostDefaults());
            auto warmUp = noise(warmUpLength, seed);
            processMono(*module, warmUp, c.blockSize);
            change(*module, kOnBypass, 0.0f);
            auto fadeOut = noise(c.offLength, seed + 1);
            processMono(*module, fadeOut, c.blockSize);
            EXPECT_EQ(module->getBypassState(), Cavindel::BypassState::Off);
            change(*module, kOnBypass, 1.0f);
            return module;
        };
        // 48000 versus 12345 warm-up samples with seeds 5 and 17, so the fade-out noise uses seeds
        // 6 and 18.
        auto first = cycle(48000, 5);
        auto second = cycle(12345, 17);

        auto a = noise(24000, 9);
        auto b = a;
        processMono(*first, a, c.blockSize);
        processMono(*second, b, c.blockSize);
        // Every sample must be equal; the message names the case that failed.
        EXPECT_EQ(a, b) << "off for " << c.offLength << " samples in blocks of " << c.blockSize;
    }
}

TEST(CavindelMix, MixZeroAtUnityLevelGivesBackTheInputExactly)
{
    for (const float sampleRate : {44100.0f, 96000.0f})
    {
        // Mix 0 with DryLevel 0.5, the setting the test name calls unity level.
        auto values = withValue(withValue(hostDefaults(), kMix, 0.0f), kDryLevel, 0.5f);
        auto mono = makePrepared(sampleRate, 512, values);
        // The stereo module has StereoOn, so the exact pass-through is also required with panning
        // enabled.
        auto stereo = makePrepared(sampleRate, 512, withValue(values, kStereoOn, 1.0f));

        const auto input = noise(20000, 11);
        auto monoOut = input;
        processMono(*mono, monoOut, 512);
        EXPECT_EQ(monoOut, input);

        auto left = input;
        // Right gets its own noise, so a channel mix-up would show.
        auto right = noise(20000, 12);
        const auto rightIn = right;
        processStereo(*stereo, left, right, 512);
        EXPECT_EQ(left, input);
        EXPECT_EQ(right, rightIn);
    }
}

TEST(CavindelMix, LevelZeroSilencesAndMixOneHasNoDrySignal)
{
    auto silent = makePrepared(44100.0f, 512, withValue(hostDefaults(), kDryLevel, 0.0f));
    auto out = noise(10000, 13);
    processMono(*silent, out, 512);
    // Every sample must be exactly zero, not merely quiet.
    EXPECT_EQ(peak(out), 0.0f);

    // Mix 1 with Distance 0 and no panning: the wet path keeps the level of the input (the
    // all-passes and the crossover change phase, not level).
    auto values = withValue(withValue(withValue(hostDefaults(), kMix, 1.0f), kDistance, 0.0f), kWidth, 0.0f);
    auto wetOnly = makePrepared(44100.0f, 512, withValue(values, kDryLevel, 0.5f));
    const auto input = sine(44100, 2000.0, 44100.0);
    auto wet = input;
    processMono(*wetOnly, wet, 512);
    // RMS is taken from sample 4410 (0.1 s) onward and must lie within 25% of the input's RMS.
    EXPECT_NEAR(rms(wet, 4410), rms(input, 4410), 0.25 * rms(input, 4410));
    // Confirms that the wet path actually changed the signal.
    EXPECT_NE(wet, input);
}

TEST(CavindelStereo, IdenticalChannelsStayIdenticalWithoutPanning)
{
    struct Case
    {
        float stereoOn;
        float width;
    };
    // StereoOn off never pans; Width 0 centres the pan even with StereoOn.
    for (const auto c : {Case{0.0f, 0.5f}, Case{0.0f, 1.0f}, Case{1.0f, 0.0f}})
    {
        auto values = withValue(withValue(hostDefaults(), kStereoOn, c.stereoOn), kWidth, c.width);
        auto module = makePrepared(48000.0f, 480, values);
        auto left = noise(48000, 21);
        auto right = left;
        processStereo(*module, left, right, 480);
        EXPECT_EQ(left, right) << "StereoOn " << c.stereoOn << " Width " << c.width;
    }

    // With StereoOn and the host-default Width, the channels must diverge; this shows that the
    // cases above did not pass trivially.
    auto panned = makePrepared(48000.0f, 480, withValue(hostDefaults(), kStereoOn, 1.0f));
    auto left = noise(48000, 21);
    auto right = left;
    processStereo(*panned, left, right, 480);
    EXPECT_NE(left, right);
}

TEST(CavindelStereo, SwappingTheInputsSwapsTheOutputsWithoutPanning)
{
    // Without panning both channels run the same chain, so the right channel of one run must be
    // the left channel of the mirrored run, to the bit, with and without the crossover shift.
    for (const float shift : {0.0f, 1.0f})
    {
        const auto values = withValue(withValue(hostDefaults(), kStereoOn, 0.0f), kCrossoverShiftOn, shift);
        auto straight = makePrepared(96000.0f, 512, values);
        // Same settings as straight; it gets the two inputs swapped.
        auto mirrored = makePrepared(96000.0f, 512, values);
        auto left = noise(40000, 101);
        auto right = sine(40000, 440.0, 96000.0);
        auto mirroredLeft = right;
        auto mirroredRight = left;
        processStereo(*straight, left, right, 512);
        processStereo(*mirrored, mirroredLeft, mirroredRight, 512);
        EXPECT_EQ(left, mirroredRight) << "shift " << shift;
        EXPECT_EQ(right, mirroredLeft) << "shift " << shift;
    }
}

TEST(CavindelStereo, MonoEqualsTheLeftChannelOfStereoWithStereoOn)
{
    for (const float shift : {0.0f, 1.0f})
    {
        // The mono path must equal the left output of a stereo run fed identical channels, even
        // with StereoOn, with and without the shift.
        const auto values = withValue(withValue(hostDefaults(), kStereoOn, 1.0f), kCrossoverShiftOn, shift);
        auto mono = makePrepared(44100.0f, 512, values);
        auto stereo = makePrepared(44100.0f, 512, values);
        auto monoOut = noise(30000, 31);
        auto left = monoOut;
        auto right = monoOut;
        processMono(*mono, monoOut, 512);
        processStereo(*stereo, left, right, 512);
        EXPECT_EQ(monoOut, left);
    }
}

TEST(CavindelDistance, DistanceSetsTheDepthOfTheAmplitudeModulation)
{
    // Returns the relative depth (hi − lo) / hi of the 10 ms envelope of a 3 kHz sine, with Mix 1
    // and Width 0. For example, an envelope swinging between 0.1 and 0.5 gives 0.8.
    auto modulationDepth = [](float distance)
    {
        auto values = withValue(withValue(hostDefaults(), kDistance, distance), kMix, 1.0f);
        values = withValue(values, kWidth, 0.0f);
        auto module = makePrepared(44100.0f, 512, values);
        auto out = sine(44100 * 2, 3000.0, 44100.0);
        processMono(*module, out, 512);
        const auto env = envelope(out, 441);
        double lo = 1.0e9, hi = 0.0;
        // Skips the first 20 windows (200 ms), so the start-up does not count as modulation.
        for (size_t i = 20; i < env.size(); ++i)
        {
            lo = std::min(lo, env[i]);
            hi = std::max(hi, env[i]);
        }
        return (hi - lo) / hi;
    };
    EXPECT_LT(modulationDepth(0.0f), 0.1);
    EXPECT_GT(modulationDepth(1.0f), 0.8);
}

TEST(CavindelDistance, DistanceZeroWithCrossoverShiftRemovesTheLowBand)
{
    auto lowBandLevel = [](float shift)
    {
        auto values = withValue(withValue(hostDefaults(), kDistance, 0.0f), kMix, 1.0f);
        // Only the shift differs between the two calls; the normalised crossover value 1 is
        // labelled 1 kHz.
        values = withValue(withValue(values, kCrossoverShiftOn, shift), kCrossoverFreq, 1.0f); // 1 kHz
        auto module = makePrepared(44100.0f, 512, values);
        // A 60 Hz sine, far below the crossover.
        auto out = sine(44100, 60.0, 44100.0);
        processMono(*module, out, 512);
        // Measures from sample 22050, the second half of the one-second signal.
        return rms(out, 22050);
    };
    // With the shift on, the low band must fall below 5% of its level with the shift off.
    EXPECT_LT(lowBandLevel(1.0f), 0.05 * lowBandLevel(0.0f));
}

struct RateCase
{
    float syncOn;
    float rate;     // normalised Rate
    float rateSync; // normalised RateSync
    float tempo;
    // Rotation rate in Hz at which the envelope should repeat.
    double expectedHz;
};

class CavindelRotation : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(CavindelRotation, TheAmplitudeModulationRepeatsAtTheRotationRate)
{
    const auto c = GetParam();
    constexpr float sampleRate = 44100.0f;
    constexpr size_t window = 441; // 10 ms

    auto values = withValue(withValue(hostDefaults(), kDistance, 1.0f), kMix, 1.0f);
    values = withValue(withValue(values, kSyncOn, c.syncOn), kRate, c.rate);
    values = withValue(values, kRateSync, c.rateSync);
    auto module = makePrepared(sampleRate, 512, values, c.tempo);

    const double periodSeconds = 1.0 / c.expectedHz;
    // Plays at least 2 s or 4.5 periods, whichever is longer; e.g. 0.5 Hz gives 9 s, or 396900
    // samples.
    const auto length = static_cast<size_t>(sampleRate * std::max(2.0, 4.5 * periodSeconds));
    auto out = sine(length, 3000.0, sampleRate);
    processMono(*module, out, 512);

    // Expected period in envelope windows; e.g. 5 Hz gives 0.2 s × 44100 / 441 = 20 windows.
    const double expectedWindows = periodSeconds * sampleRate / static_cast<double>(window);
    // Searches lags from 0.7 to 1.3 times the expected period, e.g. lags 14 to 26 for 20 windows.
    const double measured = dominantPeriod(envelope(out, window), static_cast<size_t>(expectedWindows * 0.7),
                                           static_cast<size_t>(expectedWindows * 1.3));
    EXPECT_NEAR(measured, expectedWindows, expectedWindows * 0.01);
}

// Free cases: v = 0.25 gives (9^0.25 − 1)/8 × 20 ≈ 1.830 Hz, and v = 0.8 gives (5.7996 − 1)/8 × 20
// ≈ 11.999 Hz. Synced cases pick RateSync in steps of 1/18: a quarter note is 2 Hz at 120 bpm and
// 1.5 Hz at 90 bpm. The triplet case expects 1/(0.5 × 1.333 × 0.5) ≈ 3.0008 Hz.
INSTANTIATE_TEST_SUITE_P(
    FreeAndSynced, CavindelRotation,
    ::testing::Values(RateCase{0.0f, 0.5f, 0.0f, 120.0f, 5.0}, // free 5 Hz
                                                               // Free rate (9^v - 1) / 8 x 20 Hz.
                      RateCase{0.0f, 0.25f, 0.0f, 120.0f, 1.830127},
                      RateCase{0.0f, 0.8f, 0.0f, 120.0f, 11.998865},
                      RateCase{1.0f, 0.5f, 8.0f / 18.0f, 120.0f, 2.0}, // "1/4" at 120 bpm
                      RateCase{1.0f, 0.5f, 8.0f / 18.0f, 90.0f, 1.5},  // "1/4" at 90 bpm
                      RateCase{1.0f, 0.5f, 3.0f / 18.0f, 120.0f, 0.5}, // "1/1"
                      RateCase{1.0f, 0.5f, 11.0f / 18.0f, 90.0f, 3.0}, // "1/8"
                      RateCase{1.0f, 0.5f, 9.0f / 18.0f, 120.0f, 1.0 / (0.5 * 1.333 * 0.5)})); // "1/4T"

TEST(CavindelRotationRate, ATempoChangeIsPickedUpAtTheNextBlock)
{
    const auto values = withValue(
        withValue(withValue(hostDefaults(), kSyncOn, 1.0f), kRateSync, 8.0f / 18.0f), kDistance, 1.0f);
    auto changed = makePrepared(44100.0f, 512, values, 120.0f);
    auto direct = makePrepared(44100.0f, 512, values, 90.0f);
    // The two modules are prepared at 120 and 90 bpm, so their tempos must differ before the
    // change.
    EXPECT_NE(changed->getTempo(), direct->getTempo());

    // Not the same signal (the glide to the new rate takes time), but the same rate afterwards.
    changed->setTempo(90.0f);
    // Six seconds of a 3 kHz sine, all played after the switch to 90 bpm.
    auto out = sine(44100 * 6, 3000.0, 44100.0);
    processMono(*changed, out, 512);
    // Drops the first second so the glide to the new rate is not measured.
    const std::vector<float> tail(out.begin() + 44100, out.end());
    // At 90 bpm a quarter note gives 1.5 Hz, a period of 1/1.5 s ≈ 66.7 windows of 10 ms. The
    // search runs from 50 to 90 lags and must land within 0.7 windows.
    EXPECT_NEAR(dominantPeriod(envelope(tail, 441), 50, 90), 1.0 / 1.5 * 100.0, 0.7);
}

TEST(CavindelRotationRate, ATempoThatIsNotANumberKeepsTheLastRate)
{
    const auto values = withValue(withValue(hostDefaults(), kSyncOn, 1.0f), kRateSync, 8.0f / 18.0f);
    // Each of NaN, +infinity and −infinity gets its own pair of freshly prepared modules.
    for (const float badTempo : {std::nanf(""), INFINITY, -INFINITY})
    {
        auto steady = makePrepared(48000.0f, 256, values, 120.0f);
        auto disturbed = makePrepared(48000.0f, 256, values, 120.0f);
        auto a = noise(48000, 41);
        auto b = a;
        processMono(*steady, a, 256);
        // The bad tempo arrives after preparation at 120 bpm, so the output must stay
        // bit-identical to the undisturbed module's and finite.
        disturbed->setTempo(badTempo);
        processMono(*disturbed, b, 256);
        EXPECT_EQ(a, b) << badTempo;
        EXPECT_TRUE(allFinite(b));
    }
}

TEST(CavindelBlocks, AnySplitIntoBlocksGivesTheSameOutput)
{
    // Starts with a fade-in so the dry buffers are in use, in blocks from 0 to 4096 samples,
    // many of them longer than the block size the module was given.
    const auto values = withValue(hostDefaults(), kStereoOn, 1.0f);
    // Both modules start Off; the reference then runs in blocks of 64 and the other in random
    // sizes.
    auto reference = makePrepared(44100.0f, 512, effectOff());
    auto split = makePrepared(44100.0f, 512, effectOff());
    // Every parameter goes through change() on both modules, so the switch from effectOff's values
    // happens mid-stream in the same way for each.
    for (auto* module : {reference.get(), split.get()})
        for (int i = 0; i < kNumCavindelParameters; ++i)
            change(*module, i, values[static_cast<size_t>(i)]);

    auto refLeft = noise(200000, 51);
    auto refRight = noise(200000, 52);
    auto left = refLeft;
    auto right = refRight;
    processStereo(*reference, refLeft, refRight, 64);

    std::mt19937 generator(53);
    // Sizes include zero-length calls and calls up to eight times the 512 the modules were
    // prepared with.
    std::uniform_int_distribution<int> sizes(0, 4096);
    for (size_t start = 0; start < left.size();)
    {
        // Clamps the last block to the samples that remain.
        const auto count = std::min(static_cast<size_t>(sizes(generator)), left.size() - start);
        split->processStereo(left.data() + start, right.data() + start, static_cast<int>(count));
        start += count;
    }
    EXPECT_EQ(left, refLeft);
    EXPECT_EQ(right, refRight);
    // Blocks of up to 4096 samples leave the piece length at the prepared 512.
    EXPECT_EQ(split->getPieceLength(), 512);
}

TEST(CavindelBlocks, ASmallerBlockSizeNeverShrinksTheBuffers)
{
    auto module = makePrepared(48000.0f, 512, effectOff());
    // Passes false as the second argument, where makePrepared passes true.
    module->setBlockSize(256, false);
    change(*module, kOnBypass, 1.0f);
    auto out = noise(512, 61);
    // Then processes 512 samples in one call, more than the latest block size.
    module->processMono(out.data(), 512);
    EXPECT_EQ(module->getPieceLength(), 512);
    EXPECT_TRUE(allFinite(out));
}

TEST(CavindelParameters, OutOfRangeIndicesAndNonFiniteValuesChangeNothing)
{
    auto reference = makePrepared(44100.0f, 512, hostDefaults());
    auto poked = makePrepared(44100.0f, 512, hostDefaults());
    // 14 is one past the last index (Values holds 14 entries), 31 and 1000 lie further out, and −1
    // lies below the range.
    for (const int index : {-1, 14, 31, 1000})
    {
        poked->setParameter(index, 1.0f);
        poked->updateParameter(index);
    }
    // NaN goes to four parameters and infinity to DryLevel, each applied through change().
    for (const int index : {kDepth, kRate, kMix, kDistance})
        change(*poked, index, std::nanf(""));
    change(*poked, kDryLevel, INFINITY);

    auto a = noise(30000, 71);
    auto b = a;
    processMono(*reference, a, 512);
    processMono(*poked, b, 512);
    EXPECT_EQ(a, b);
    // Index 14 reads back as 0 with an empty name.
    EXPECT_EQ(poked->getParameter(14), 0.0f);
    EXPECT_STREQ(poked->getParameterName(14), "");
    EXPECT_STREQ(poked->getParameterName(kDryLevel), "DryLevel");
    // The RateSync default is 3/18, the step the rotation cases use for "1/1".
    EXPECT_FLOAT_EQ(poked->getDefaultParameterValue(kRateSync), 0.16666667f);
}

TEST(CavindelParameters, SwitchesAreOnOnlyAboveOneHalf)
{
    // Exactly 0.5 is Off; only values above it switch On.
    const std::array<std::pair<float, bool>, 3> cases{{{0.5f, false}, {0.50001f, true}, {0.49f, false}}};
    for (const auto& [value, on] : cases)
    {
        auto module = makePrepared(44100.0f, 512, withValue(hostDefaults(), kOnBypass, value));
        EXPECT_EQ(module->getBypassState(), on ? Cavindel::BypassState::On : Cavindel::BypassState::Off);
    }
}

struct Extreme
{
    const char* name;
    Values values;
};

TEST(CavindelStability, MinutesOfAudioStayFiniteAndBoundedAtEveryRate)
{
    // Each array gives one normalised value per parameter, all 14 of them.
    const Values maximum{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    const Values minimum{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Values fastSync{1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1};
    const std::array<Extreme, 4> settings{{{"maximum", maximum},
                                           {"minimum", minimum},
                                           {"fastest sync", fastSync},
                                           {"deep sweep", withValue(hostDefaults(), kDepth, 1.0f)}}};

    for (const float sampleRate : {8000.0f, 11025.0f, 16000.0f, 22050.0f, 24000.0f, 32000.0f, 44100.0f,
                                   48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f, 384000.0f})
    {
        for (const auto& setting : settings)
        {
            auto module = makePrepared(sampleRate, 1024, setting.values, 300.0f);
            // Compares pointers, which are equal only for the first setting, so "maximum" runs for
            // 60 s and the others for 5 s.
            const auto seconds = setting.name == settings[0].name ? 60 : 5;
            // One second of full-scale noise (amplitude 1), replayed every second at a tempo of
            // 300 bpm.
            const auto input = noise(static_cast<size_t>(sampleRate), 81, 1.0f);
            float worst = 0.0f;
            bool finite = true;
            // The loop stops at the first second that produced a non-finite sample.
            for (int second = 0; second < seconds && finite; ++second)
            {
                auto left = input;
                auto right = input;
                processStereo(*module, left, right, 1024);
                finite = allFinite(left) && allFinite(right);
                worst = std::max({worst, peak(left), peak(right)});
            }
            EXPECT_TRUE(finite) << setting.name << " at " << sampleRate;
            // The peak across both channels and every second must stay below 16.
            EXPECT_LT(worst, 16.0f) << setting.name << " at " << sampleRate;
        }
    }
}

TEST(CavindelThreads, ParameterWritesFromAnotherThreadNeverBreakTheAudio)
{
    auto module = makePrepared(48000.0f, 256, hostDefaults());
    std::atomic<bool> running{true};
    // Holds the last OnBypass value the writer set; it is read after the join.
    std::atomic<float> lastOnValue{1.0f};

    std::thread writer(
        [&]
        {
            std::mt19937 generator(91);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int i = 0; i < 200000; ++i)
            {
                change(*module, kDepth, unit(generator));
                change(*module, kRate, unit(generator));
                // Every third write turns the effect off (i = 0, 3, 6, ...); the final write, i =
                // 199999, leaves it on.
                const float on = (i % 3 == 0) ? 0.0f : 1.0f;
                change(*module, kOnBypass, on);
                lastOnValue = on;
            }
            running = false;
        });

    bool finite = true;
    auto block = noise(256, 92);
    // Processes audio with no synchronisation against the writer until it finishes its 200000
    // rounds.
    while (running)
    {
        auto left = block;
        auto right = block;
        module->processStereo(left.data(), right.data(), 256);
        finite = finite && allFinite(left) && allFinite(right);
    }
    writer.join();

    // Let the last fade finish: the module ends where the last write told it to be.
    for (int i = 0; i < 10; ++i)
    {
        // Ten blocks of 256 samples (2560 in all), longer than the 215-sample fade at 48000 Hz.
        auto left = block;
        auto right = block;
        module->processStereo(left.data(), right.data(), 256);
        finite = finite && allFinite(left) && allFinite(right);
    }
    EXPECT_TRUE(finite);
    EXPECT_EQ(module->getBypassState(),
              lastOnValue.load() > 0.5f ? Cavindel::BypassState::On : Cavindel::BypassState::Off);
}
