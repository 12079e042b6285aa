// DC-blocking one-pole filter and the smoothed gains.

#include "OnePole.h"
#include "SmoothVolume.h"
#include "SmoothVolumeFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

// The pole of a one-pole low-pass with corner hz.
double pole(double hz, double sampleRate)
{
    // For 10 Hz at 44.1 kHz this gives exp(-2π·10/44100) ≈ 0.998576, the value checked just below.
    return std::exp(-2.0 * pi * hz / sampleRate);
}

// `update()` is what turns rate and cutoff into coefficients. Without it the filter stays in the
// pass-through state shown by the before-update test.
OnePole makeOnePole(float sampleRate, float hz)
{
    OnePole filter;
    filter.setSampleRate(sampleRate);
    filter.setCutoff(hz);
    filter.update();
    return filter;
}
} // namespace

TEST(OnePoleTest, StepResponsesAtTenHertz)
{
    // A unit step: the low-pass rises as 1 - x^(n+1), the high-pass decays as x^(n+1).
    const double x = pole(10.0, 44100.0);
    ASSERT_NEAR(x, 0.998576, 1.0e-6);

    OnePole low = makeOnePole(44100.0f, 10.0f);
    OnePole high = makeOnePole(44100.0f, 10.0f);
    // Each of the four filters has its own state, so the double and float overloads are checked
    // apart on the same step input.
    OnePole lowFloat = makeOnePole(44100.0f, 10.0f);
    OnePole highFloat = makeOnePole(44100.0f, 10.0f);
    for (int n = 0; n < 44100; ++n)
    {
        double l = 1.0, h = 1.0;
        float lf = 1.0f, hf = 1.0f;
        low.processMonoLowpass(l);
        high.processMonoHighpass(h);
        lowFloat.processMonoLowpass(lf);
        highFloat.processMonoHighpass(hf);
        // Traced at n = 0: decay is 0.998576, so the low-pass gives 1 − 0.998576 = 0.001424 and
        // the high-pass gives 0.998576.
        const double decay = std::pow(x, n + 1);
        ASSERT_NEAR(l, 1.0 - decay, 1.0e-12) << "sample " << n;
        ASSERT_NEAR(h, decay, 1.0e-12) << "sample " << n;
        // The float overloads are held to 1e-6 instead of 1e-12, which allows for single-precision
        // rounding.
        ASSERT_NEAR(lf, 1.0 - decay, 1.0e-6) << "sample " << n;
        ASSERT_NEAR(hf, decay, 1.0e-6) << "sample " << n;
        if (n == 0)
        {
            EXPECT_NEAR(l, 0.001424, 1.0e-6);
            EXPECT_NEAR(h, 0.998576, 1.0e-6);
        }
    }
}

TEST(OnePoleTest, HighPassRemovesDcAndKeepsAudio)
{
    OnePole filter = makeOnePole(48000.0f, 10.0f);
    double peak = 0.0, mean = 0.0;
    // Two seconds at 48 kHz let the 10 Hz high-pass lose the 0.5 offset. The one-second window
    // then covers exactly 1000 periods of the 1 kHz tone, so the tone itself averages to zero.
    const int settle = 96000, measure = 48000;
    for (int n = 0; n < settle + measure; ++n)
    {
        double s = 0.5 + 0.25 * std::sin(2.0 * pi * 1000.0 * n / 48000.0);
        filter.processMonoHighpass(s);
        if (n >= settle)
        {
            mean += s / measure;
            peak = std::max(peak, std::abs(s));
        }
    }
    EXPECT_NEAR(mean, 0.0, 1.0e-4);
    // 1 kHz lies far above the 10 Hz corner, so the tone's 0.25 amplitude passes almost unchanged.
    EXPECT_NEAR(peak, 0.25, 1.0e-3);
}

TEST(OnePoleTest, BeforeUpdateLowPassIsSilentAndHighPassTransparent)
{
    OnePole filter;
    filter.setCutoff(10.0f);
    filter.setSampleRate(44100.0f); // stores only: still no coefficients
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int n = 0; n < 100; ++n)
    {
        const double in = dist(rng);
        double low = in, high = in, left = in, right = -in;
        float lowF = static_cast<float>(in), highF = static_cast<float>(in);
        filter.processMonoLowpass(low);
        filter.processMonoHighpass(high);
        filter.processStereoHighpass(left, right);
        filter.processMonoLowpass(lowF);
        filter.processMonoHighpass(highF);
        // Until `update()` runs, the low-pass outputs exactly zero and the high-pass leaves input
        // unchanged, in every overload.
        ASSERT_EQ(low, 0.0);
        ASSERT_EQ(high, in);
        ASSERT_EQ(left, in);
        ASSERT_EQ(right, -in);
        ASSERT_EQ(lowF, 0.0f);
        ASSERT_EQ(highF, static_cast<float>(in));
    }
}

TEST(OnePoleTest, CutoffStartsAtTenHertz)
{
    OnePole unset;
    unset.setSampleRate(44100.0f);
    // No cutoff is set here, yet after `update()` the output must match an explicit 10 Hz filter
    // sample for sample.
    unset.update();
    OnePole set = makeOnePole(44100.0f, 10.0f);
    EXPECT_EQ(unset.getCutoff(), 10.0f);
    for (int n = 0; n < 1000; ++n)
    {
        double a = 1.0, b = 1.0;
        unset.processMonoHighpass(a);
        set.processMonoHighpass(b);
        ASSERT_EQ(a, b);
    }
}

TEST(OnePoleTest, StereoChannelsStayApart)
{
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (bool highpass : {true, false})
    {
        SCOPED_TRACE(highpass ? "high-pass" : "low-pass");
        OnePole stereo = makeOnePole(44100.0f, 10.0f);
        OnePole reference = makeOnePole(44100.0f, 10.0f);
        // Signal on the left only: the right memory stays empty ...
        for (int n = 0; n < 2000; ++n)
        {
            double left = dist(rng), right = 0.0;
            highpass ? stereo.processStereoHighpass(left, right) : stereo.processStereoLowpass(left, right);
            ASSERT_EQ(right, 0.0);
        }
        // ... so the right channel now answers like a fresh filter.
        for (int n = 0; n < 2000; ++n)
        {
            const double in = dist(rng);
            double left = 0.0, right = in, single = in;
            highpass ? stereo.processStereoHighpass(left, right) : stereo.processStereoLowpass(left, right);
            highpass ? reference.processMonoHighpass(single) : reference.processMonoLowpass(single);
            // Exact equality with a fresh mono filter shows the left-only input left no trace in
            // the right channel's state.
            ASSERT_EQ(right, single) << "sample " << n;
        }
    }
}

TEST(OnePoleTest, BaseInterfaceProcessesLowPass)
{
    OnePole viaBase = makeOnePole(44100.0f, 200.0f);
    OnePole direct = makeOnePole(44100.0f, 200.0f);
    // Through the `ModuleBase` interface, `processMono` and `processStereo` must give the same
    // results as the low-pass calls.
    ModuleBase& base = viaBase;
    for (int n = 0; n < 500; ++n)
    {
        double a = 1.0, b = 1.0, l = 0.5, r = -0.5, dl = 0.5, dr = -0.5;
        base.processMono(a);
        direct.processMonoLowpass(b);
        ASSERT_EQ(a, b);
        base.processStereo(l, r);
        direct.processStereoLowpass(dl, dr);
        ASSERT_EQ(l, dl);
        ASSERT_EQ(r, dr);
    }
}

namespace
{
// Feeding 1.0 each sample makes every output equal to the gain applied at that sample, and the
// volume advances one step per sample.
std::vector<double> gains(SmoothVolume& volume, int numSamples)
{
    std::vector<double> g(static_cast<size_t>(numSamples));
    for (auto& v : g)
    {
        double s = 1.0;
        volume.processMono(s);
        v = s;
    }
    return g;
}

// Checks a linear ramp from `from` to `to` that lands exactly on `to` at sample `length`.
void expectRamp(const std::vector<double>& g, double from, double to, int length, double tolerance)
{
    // k counts from 1, so g[k-1] is the gain after k steps. For example, 0.5 to 1.0 over 2048
    // expects 0.75 at k = 1024. Below the length the gain must not yet equal the target; from the
    // length on it must equal it exactly.
    for (int k = 1; k <= static_cast<int>(g.size()); ++k)
    {
        const double v = g[static_cast<size_t>(k - 1)];
        if (k < length)
        {
            ASSERT_NEAR(v, from + (to - from) * k / length, tolerance) << "sample " << k;
            ASSERT_NE(v, to) << "sample " << k;
        }
        else
        {
            ASSERT_EQ(v, to) << "sample " << k;
        }
    }
}
} // namespace

TEST(SmoothVolumeTest, FirstRampJumpsAndLaterRampsGlideToExactTarget)
{
    SmoothVolume volume;
    volume.setSampleRate(44100.0f);
    volume.setGain(0.5f);
    // The first ramp after construction has no previous gain, so it jumps: all 3000 samples are
    // exactly 0.5.
    volume.startRamp();
    const auto first = gains(volume, 3000);
    for (double g : first)
        ASSERT_EQ(g, 0.5);

    volume.setGain(1.0f);
    volume.startRamp();
    expectRamp(gains(volume, 5000), 0.5, 1.0, 2048, 1.0e-12);

    // Steps that cannot add up exactly (from a tiny gain to 0.7) still end on the target itself.
    volume.setGain(1.0e-10f);
    // `snap()` makes 1e-10 the current gain at once, so the next ramp starts from it.
    volume.snap();
    volume.setGain(0.7f);
    volume.startRamp();
    expectRamp(gains(volume, 2100), static_cast<double>(1.0e-10f), static_cast<double>(0.7f), 2048, 1.0e-12);
}

TEST(SmoothVolumeTest, RampLengthFollowsSampleRate)
{
    struct Case
    {
        float sampleRate;
        int length;
    };
    // Pairs on each side of a doubling, such as 33999 and 34050, pin down where the ramp length
    // changes from 1024 to 2048. The length stays a power of two.
    const Case cases[] = {{32000.0f, 1024}, {33999.0f, 1024}, {34050.0f, 2048},  {48000.0f, 2048},
                          {68000.0f, 4096}, {96000.0f, 4096}, {136000.0f, 8192}, {192000.0f, 8192}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rate " << c.sampleRate);
        SmoothVolume volume;
        volume.setSampleRate(c.sampleRate);
        volume.setGain(0.2f);
        // This first ramp jumps to 0.2, so the second one glides from 0.2 to 0.9.
        volume.startRamp();
        volume.setGain(0.9f);
        volume.startRamp();
        expectRamp(gains(volume, c.length + 100), static_cast<double>(0.2f), static_cast<double>(0.9f),
                   c.length, 1.0e-12);
    }
}

TEST(SmoothVolumeTest, RestartMidRampContinuesFromGainReached)
{
    SmoothVolume volume;
    volume.setSampleRate(44100.0f);
    volume.setGain(0.0f);
    volume.startRamp();
    volume.setGain(1.0f);
    volume.startRamp();
    const auto firstHalf = gains(volume, 1024);
    const double reached = firstHalf.back();
    // 1024 of the 2048 steps from 0 to 1 reach 0.5.
    EXPECT_NEAR(reached, 0.5, 1.0e-12);

    volume.setGain(0.25f);
    // The restarted ramp begins at the gain already reached and takes the full 2048 samples, not
    // the 1024 that were left.
    volume.startRamp();
    expectRamp(gains(volume, 3000), reached, 0.25, 2048, 1.0e-12);
}

TEST(SmoothVolumeTest, SilentUntilFirstRampAndAfterReset)
{
    SmoothVolume volume;
    volume.setGain(0.8f);
    // A target alone does nothing: until the first `startRamp()` the applied gain is zero.
    for (double g : gains(volume, 100))
        ASSERT_EQ(g, 0.0);

    volume.startRamp();
    EXPECT_EQ(gains(volume, 1).front(), static_cast<double>(0.8f));

    // reset forgets the gain but keeps the target; the next ramp jumps again.
    CommonBase& base = volume;
    // Called through the `CommonBase` interface.
    base.reset();
    for (double g : gains(volume, 100))
        ASSERT_EQ(g, 0.0);
    volume.startRamp();
    EXPECT_EQ(gains(volume, 1).front(), static_cast<double>(0.8f));

    // snap jumps to a new target at once.
    volume.setGain(0.3f);
    volume.snap();
    for (double g : gains(volume, 100))
        ASSERT_EQ(g, static_cast<double>(0.3f));
}

TEST(SmoothVolumeTest, StereoAppliesOneGainStepPerPair)
{
    SmoothVolume stereo, mono;
    // Both get identical settings, so they follow the same ramp and the stereo output can be
    // compared sample by sample.
    for (SmoothVolume* v : {&stereo, &mono})
    {
        v->setSampleRate(44100.0f);
        v->setGain(0.1f);
        v->startRamp();
        v->setGain(0.7f);
        v->startRamp();
    }
    for (int n = 0; n < 3000; ++n)
    {
        double left = 0.5, right = -2.0, single = 1.0;
        stereo.processStereo(left, right);
        mono.processMono(single);
        // Both channels of a pair get the gain the mono volume applied at the same step. At gain g
        // the outputs are 0.5g and −2g.
        ASSERT_EQ(left, 0.5 * single);
        ASSERT_EQ(right, -2.0 * single);
    }
}

namespace
{
// The left channel starts at 1 and the right at −1, so the collected left samples are the applied
// gains. In stereo, each block also checks that right mirrors left.
std::vector<float> runFx(SmoothVolumeFx& fx, int blockSize, int numBlocks, bool stereo = false)
{
    std::vector<float> out;
    for (int b = 0; b < numBlocks; ++b)
    {
        std::vector<float> left(static_cast<size_t>(blockSize), 1.0f),
            right(static_cast<size_t>(blockSize), -1.0f);
        if (stereo)
        {
            fx.processStereo(left.data(), right.data(), blockSize);
            for (int n = 0; n < blockSize; ++n)
                EXPECT_EQ(right[static_cast<size_t>(n)], -left[static_cast<size_t>(n)]);
        }
        else
        {
            fx.processMono(left.data(), blockSize);
        }
        out.insert(out.end(), left.begin(), left.end());
    }
    return out;
}
} // namespace

TEST(SmoothVolumeTest, FxStartsRampsAtTheNextBlock)
{
    for (bool stereo : {false, true})
    {
        SCOPED_TRACE(stereo ? "stereo" : "mono");
        SmoothVolumeFx fx;
        fx.setSampleRate(44100.0f);
        fx.setGain(0.5f);
        for (float g : runFx(fx, 256, 4, stereo))
            ASSERT_EQ(g, 0.5f); // the first ramp jumps, from the first sample on

        // A new target ramps from the next block's first sample over 2048 samples, across
        // blocks whose target did not change.
        fx.setGain(1.0f);
        // 300-sample blocks do not divide 2048: the ramp spans six full blocks and ends on sample
        // 248 of the seventh.
        const auto ramp = runFx(fx, 300, 10, stereo);
        for (int k = 1; k <= static_cast<int>(ramp.size()); ++k)
        {
            const float v = ramp[static_cast<size_t>(k - 1)];
            if (k < 2048)
                ASSERT_NEAR(v, 0.5 + 0.5 * k / 2048.0, 1.0e-5) << "sample " << k;
            else
                ASSERT_EQ(v, 1.0f) << "sample " << k;
        }

        // Single-precision steps from 0.3 to 0.7 do not add up exactly; the ramp still ends on 0.7.
        fx.setGain(0.3f);
        fx.snap();
        fx.setGain(0.7f);
        // With 512-sample blocks the ramp ends exactly on the last sample of the fourth block.
        const auto inexact = runFx(fx, 512, 5, stereo);
        for (int k = 1; k <= static_cast<int>(inexact.size()); ++k)
        {
            const float v = inexact[static_cast<size_t>(k - 1)];
            if (k < 2048)
                ASSERT_NEAR(v, 0.3 + 0.4 * k / 2048.0, 1.0e-4) << "sample " << k;
            else
                ASSERT_EQ(v, 0.7f) << "sample " << k;
        }
    }
}

TEST(SmoothVolumeTest, FxRampLengthEmptyBlocksAndSnap)
{
    SmoothVolumeFx fx;
    fx.setSampleRate(96000.0f);
    fx.setGain(0.0f);
    runFx(fx, 16, 1);
    fx.setGain(1.0f);
    fx.processMono(nullptr, 0); // notices the new target, processes nothing
    // The ramp was started by the empty call, so it begins at this block's first sample. At 96 kHz
    // it lasts 4096 samples: k = 2048 (index 2047) is halfway at 0.5, and only index 4095 reaches
    // 1.0.
    const auto ramp = runFx(fx, 4096, 1);
    EXPECT_NEAR(ramp[2047], 0.5f, 1.0e-5);
    EXPECT_LT(ramp[4094], 1.0f);
    EXPECT_EQ(ramp[4095], 1.0f);
    // `getGain()` reports the target, here 1.0.
    EXPECT_EQ(fx.getGain(), 1.0f);

    fx.setGain(0.25f);
    fx.snap();
    for (float g : runFx(fx, 64, 2))
        ASSERT_EQ(g, 0.25f);

    // reset brings back the jump of a first ramp.
    fx.reset();
    // After reset the next target jumps in, from the first sample of the first block.
    fx.setGain(0.75f);
    for (float g : runFx(fx, 64, 2))
        ASSERT_EQ(g, 0.75f);
}
