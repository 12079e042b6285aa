// Biquad filters: the seven responses checked against the analogue prototypes of the audio EQ
// cookbook mapped through the bilinear transform, audible gains, pass-through cases, gain
// limits, channel separation and the coefficient ramp of the real-time variant.

#include "BiquadFilter.h"
#include "BiquadFilterRT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{
using cplx = std::complex<double>;
constexpr double pi = 3.141592653589793;

// The impulse goes through processMono in place, so h[n] is the nth output. The filter's history
// is not cleared here, so callers clear it first when they compare responses.
std::vector<double> impulseResponse(BiquadFilter& filter, int length)
{
    std::vector<double> h(static_cast<size_t>(length));
    for (int n = 0; n < length; ++n)
    {
        double x = n == 0 ? 1.0 : 0.0;
        filter.processMono(x);
        h[static_cast<size_t>(n)] = x;
    }
    return h;
}

// This is the DTFT of the truncated impulse response, the sum of h[n] times e^(-jwn). For a
// decayed tail it matches the transfer function on the unit circle.
cplx responseAt(const std::vector<double>& h, double hz, double sampleRate)
{
    const double w = 2.0 * pi * hz / sampleRate;
    cplx sum = 0.0;
    for (size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::polar(1.0, -w * static_cast<double>(n));
    return sum;
}

// The cookbook's analogue prototypes, with s normalised to the corner frequency.
cplx prototype(int type, cplx s, double q, double gainDb)
{
    // A is the square root of the linear gain, so at 6 dB A is about 1.413 and a shelf or peak
    // reaches A squared, about 1.995.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double rootA = std::sqrt(A);
    const cplx s2 = s * s;
    // By their formulas, the cases are: 0 low-pass, 1 high-pass, 2 band-pass with a 0 dB peak, 3
    // notch, 4 peaking, 5 low shelf and 6 high shelf. Any other type is unity.
    switch (type)
    {
        case 0:
            return 1.0 / (s2 + s / q + 1.0);
        case 1:
            return s2 / (s2 + s / q + 1.0);
        case 2:
            return (s / q) / (s2 + s / q + 1.0);
        case 3:
            return (s2 + 1.0) / (s2 + s / q + 1.0);
        case 4:
            // At s = j the s^2 + 1 terms cancel, leaving (A/q)/(1/(Aq)) = A squared, which is the
            // set gain in dB at the corner.
            return (s2 + s * (A / q) + 1.0) / (s2 + s / (A * q) + 1.0);
        case 5:
            // At s = 0 this is A·A = A squared, the full gain; as s grows it tends to A·(1/A) = 1.
            return A * (s2 + (rootA / q) * s + A) / (A * s2 + (rootA / q) * s + 1.0);
        case 6:
            // At s = 0 this is A·(1/A) = 1; as s grows it tends to A squared, the full gain.
            return A * (A * s2 + (rootA / q) * s + 1.0) / (s2 + (rootA / q) * s + A);
        default:
            return 1.0;
    }
}

// Bilinear transform with the corner pre-warped: digital frequency hz lands on
// s = j tan(w / 2) / tan(w0 / 2).
cplx expectedResponse(int type, double hz, double cornerHz, double q, double gainDb, double sampleRate)
{
    // At hz equal to cornerHz the ratio is 1, so the corner lands exactly on s = j; DC maps to 0.
    const double warped = std::tan(pi * hz / sampleRate) / std::tan(pi * cornerHz / sampleRate);
    return prototype(type, cplx(0.0, warped), q, gainDb);
}

double steadySineGain(BiquadFilter& filter, double hz, double sampleRate)
{
    // The first 20000 samples let the transient decay. The peak |y| over the next 44100 samples
    // serves as the amplitude.
    const int settle = 20000, measure = 44100;
    double peak = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        double x = std::sin(2.0 * pi * hz * n / sampleRate);
        filter.processMono(x);
        if (n >= settle)
            peak = std::max(peak, std::abs(x));
    }
    return peak;
}

// A constant input of 1; once the filter has settled, the last output is the DC gain.
double steadyDcGain(BiquadFilter& filter)
{
    double y = 0.0;
    for (int n = 0; n < 50000; ++n)
    {
        y = 1.0;
        filter.processMono(y);
    }
    return y;
}

// The setters only store values; update computes the coefficients from them, as
// SettingsApplyOnlyAtUpdate checks.
void configure(BiquadFilter& filter, float sampleRate, int type, float hz, float q, float gainDb)
{
    filter.setSampleRate(sampleRate);
    filter.setType(type);
    filter.setFrequency(hz);
    filter.setQ(q);
    filter.setGain(gainDb);
    filter.update();
}
} // namespace

TEST(BiquadFilterTest, AllSevenResponsesMatchTheCookbookPrototypes)
{
    struct Setting
    {
        float sampleRate, hz, q, gainDb;
    };
    const Setting settings[] = {{44100.0f, 100.0f, 0.5f, -12.0f},
                                {44100.0f, 1000.0f, 0.707f, 6.0f},
                                {48000.0f, 5000.0f, 2.0f, -3.0f},
                                {96000.0f, 15000.0f, 1.0f, 12.0f}};
    // Every probe, 20 kHz included, lies below the lowest Nyquist frequency, 22.05 kHz.
    const double probes[] = {20.0, 100.0, 440.0, 1000.0, 3000.0, 5000.0, 8000.0, 15000.0, 20000.0};
    for (int type = 0; type <= 6; ++type)
    {
        for (const auto& s : settings)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " rate " << s.sampleRate << " f " << s.hz
                                            << " q " << s.q << " gain " << s.gainDb);
            BiquadFilter filter;
            configure(filter, s.sampleRate, type, s.hz, s.q, s.gainDb);
            const auto h = impulseResponse(filter, 32768);
            for (double hz : probes)
            {
                const cplx got = responseAt(h, hz, s.sampleRate);
                const cplx want = expectedResponse(type, hz, s.hz, s.q, s.gainDb, s.sampleRate);
                // The tolerance is relative for |want| above 1 and absolute below it, so a notch's
                // near-zero response is judged absolutely.
                EXPECT_LT(std::abs(got - want), 1.0e-7 * std::max(1.0, std::abs(want)))
                    << "at " << hz << " Hz";
            }
        }
    }
}

TEST(BiquadFilterTest, LowAndHighPassGainsAtDcAndCorner)
{
    for (float hz : {100.0f, 1000.0f, 5000.0f})
    {
        SCOPED_TRACE(testing::Message() << "corner " << hz);
        BiquadFilter low, high;
        configure(low, 44100.0f, BiquadFilter::lowpass, hz, 0.707f, 0.0f);
        configure(high, 44100.0f, BiquadFilter::highpass, hz, 0.707f, 0.0f);
        EXPECT_NEAR(steadyDcGain(low), 1.0, 1.0e-9);
        EXPECT_NEAR(steadyDcGain(high), 0.0, 1.0e-9);

        low.clearState();
        high.clearState();
        // With Q 0.707 a low-pass at s = j gives |1/(j/q)| = q, about -3.01 dB; the high-pass
        // gives the same. clearState first keeps the DC run out of this one.
        EXPECT_NEAR(20.0 * std::log10(steadySineGain(low, hz, 44100.0)), -3.0, 0.05);
        EXPECT_NEAR(20.0 * std::log10(steadySineGain(high, hz, 44100.0)), -3.0, 0.05);
    }
}

TEST(BiquadFilterTest, PassThroughCases)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    struct Case
    {
        const char* name;
        int type;
        float gainDb;
        bool update;
        bool initialiseAfter;
    };
    // None of these four ever gets coefficients: a fresh filter, one with initialise called after
    // update, and two types outside 0–6. Each must pass input bit for bit.
    const Case cases[] = {{"new filter", BiquadFilter::lowpass, 0.0f, false, false},
                          {"after initialise", BiquadFilter::highpass, 0.0f, true, true},
                          {"type 7", 7, 6.0f, true, false},
                          {"type -1", -1, -6.0f, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BiquadFilter filter;
        filter.setType(c.type);
        filter.setFrequency(300.0f);
        filter.setGain(c.gainDb);
        if (c.update)
            filter.update();
        if (c.initialiseAfter)
            filter.initialise();
        for (int n = 0; n < 1000; ++n)
        {
            const double in = dist(rng);
            double x = in;
            filter.processMono(x);
            ASSERT_EQ(x, in);
        }
    }

    // A peaking stage with 0 dB of gain passes the signal too (up to rounding).
    BiquadFilter peak;
    // With 0 dB, A is 1 and the numerator equals the denominator, so only coefficient rounding is
    // left.
    configure(peak, 44100.0f, BiquadFilter::peaking, 1000.0f, 2.0f, 0.0f);
    for (int n = 0; n < 1000; ++n)
    {
        const double in = dist(rng);
        double x = in;
        peak.processMono(x);
        ASSERT_NEAR(x, in, 1.0e-12);
    }
}

TEST(BiquadFilterTest, GainIsLimitedToTwentyDecibels)
{
    struct Case
    {
        float given, stored;
    };
    // Values past ±20 are stored as ±20; the limits themselves and values inside them are kept.
    const Case cases[] = {{30.0f, 20.0f}, {-25.0f, -20.0f}, {21.0f, 20.0f}, {-21.0f, -20.0f},
                          {20.0f, 20.0f}, {-20.0f, -20.0f}, {19.5f, 19.5f}, {-7.5f, -7.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        BiquadFilter a, b;
        a.setGain(c.given);
        b.setAll(BiquadFilter::highShelf, 2000.0f, 0.9f, c.given);
        EXPECT_EQ(a.getGain(), c.stored);
        EXPECT_EQ(b.getGain(), c.stored);

        // And heard: a boost or cut beyond the limit sounds exactly like one at the limit.
        for (const int type : {BiquadFilter::peaking, BiquadFilter::lowShelf, BiquadFilter::highShelf})
        {
            BiquadFilter given, limit;
            configure(given, 44100.0f, type, 2000.0f, 0.9f, c.given);
            configure(limit, 44100.0f, type, 2000.0f, 0.9f, c.stored);
            // Exact equality: a clamped gain must give the very same coefficients as the limit.
            EXPECT_EQ(impulseResponse(given, 256), impulseResponse(limit, 256)) << type;
        }
    }
    BiquadFilter b;
    b.setAll(BiquadFilter::notch, 2500.0f, 3.0f, 1.0f);
    EXPECT_EQ(b.getType(), BiquadFilter::notch);
    EXPECT_EQ(b.getFrequency(), 2500.0f);
    EXPECT_EQ(b.getQ(), 3.0f);
}

TEST(BiquadFilterTest, SettingsApplyOnlyAtUpdate)
{
    BiquadFilter filter, reference;
    configure(filter, 44100.0f, BiquadFilter::lowpass, 800.0f, 0.707f, 0.0f);
    configure(reference, 44100.0f, BiquadFilter::lowpass, 800.0f, 0.707f, 0.0f);
    // Even the sample rate change is held back until update.
    filter.setFrequency(5000.0f);
    filter.setSampleRate(96000.0f);
    filter.setType(BiquadFilter::highpass);
    EXPECT_EQ(impulseResponse(filter, 256), impulseResponse(reference, 256));

    // The history left by the earlier impulse is cleared so that only the coefficients are
    // compared.
    filter.clearState();
    filter.update();
    BiquadFilter changed;
    configure(changed, 96000.0f, BiquadFilter::highpass, 5000.0f, 0.707f, 0.0f);
    EXPECT_EQ(impulseResponse(filter, 256), impulseResponse(changed, 256));
}

TEST(BiquadFilterTest, StereoChannelsMatchMonoAndNeverMix)
{
    BiquadFilter stereo, mono;
    configure(stereo, 44100.0f, BiquadFilter::bandpass, 700.0f, 1.5f, 0.0f);
    configure(mono, 44100.0f, BiquadFilter::bandpass, 700.0f, 1.5f, 0.0f);
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int n = 0; n < 5000; ++n)
    {
        const double in = dist(rng);
        double left = in, right = in, single = in;
        // The same input into both channels and into a mono filter must give bit-equal results.
        stereo.processStereo(left, right);
        mono.processMono(single);
        ASSERT_EQ(left, right);
        ASSERT_EQ(left, single);
    }

    BiquadFilter apart, leftOnly;
    configure(apart, 44100.0f, BiquadFilter::lowpass, 700.0f, 1.5f, 0.0f);
    configure(leftOnly, 44100.0f, BiquadFilter::lowpass, 700.0f, 1.5f, 0.0f);
    for (int n = 0; n < 5000; ++n)
    {
        const double in = dist(rng);
        // A right channel fed zeros stays exactly zero while the left channel rings, so the two
        // channels keep separate histories.
        double left = in, right = 0.0, single = in;
        apart.processStereo(left, right);
        leftOnly.processMono(single);
        ASSERT_EQ(right, 0.0);
        ASSERT_EQ(left, single);
    }
}

namespace
{
// The b0 coefficient in use right now: a unit impulse into an empty history returns it.
// Each call also advances a running ramp by one sample.
double probeB0(BiquadFilter& filter)
{
    filter.clearState();
    double x = 1.0;
    filter.processMono(x);
    return x;
}
} // namespace

TEST(BiquadFilterTest, RealTimeVariantAppliesFirstUpdateAtOnce)
{
    BiquadFilterRT rt;
    BiquadFilter plain;
    configure(rt, 44100.0f, BiquadFilter::lowpass, 1200.0f, 0.8f, 0.0f);
    configure(plain, 44100.0f, BiquadFilter::lowpass, 1200.0f, 0.8f, 0.0f);
    // The first update takes effect immediately, with no ramp.
    EXPECT_EQ(impulseResponse(rt, 512), impulseResponse(plain, 512));

    // A later update only prepares a target: nothing changes until the ramp begins.
    rt.setFrequency(6000.0f);
    rt.setType(BiquadFilter::highpass);
    rt.update();
    rt.clearState();
    plain.clearState();
    EXPECT_EQ(impulseResponse(rt, 512), impulseResponse(plain, 512));
}

TEST(BiquadFilterTest, RealTimeRampLandsExactlyOnItsLastSample)
{
    struct Case
    {
        const char* name;
        bool setRampTime;
        float sampleRate, ms;
        int rampLength;
    };
    // The default ramp is 2205 samples, 50 ms at 44.1 kHz; 10 ms at 48 kHz is 480 samples; 0 ms
    // becomes one sample, which jumps.
    const Case cases[] = {{"default", false, 44100.0f, 0.0f, 2205},
                          {"10 ms at 48 kHz", true, 48000.0f, 10.0f, 480},
                          {"zero length jumps", true, 44100.0f, 0.0f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BiquadFilterRT rt;
        if (c.setRampTime)
            rt.setRampTime(c.sampleRate, c.ms);
        configure(rt, c.sampleRate, BiquadFilter::lowpass, 300.0f, 0.707f, 0.0f);
        const double startB0 = probeB0(rt);

        rt.setFrequency(9000.0f);
        rt.update();
        BiquadFilter target;
        configure(target, c.sampleRate, BiquadFilter::lowpass, 9000.0f, 0.707f, 0.0f);
        const double targetB0 = probeB0(target);
        // The endpoints must differ, or the step checks below would prove nothing.
        ASSERT_NE(startB0, targetB0);

        rt.beginRamp();
        double previous = startB0;
        for (int k = 1; k <= c.rampLength; ++k)
        {
            const double b0 = probeB0(rt);
            if (k < c.rampLength)
            {
                // Linear steps from the start toward the target, never reaching it early.
                ASSERT_NEAR(b0 - previous, (targetB0 - startB0) / c.rampLength, 1.0e-12) << "sample " << k;
                ASSERT_NE(b0, targetB0) << "sample " << k;
            }
            else
            {
                // The last sample is exactly the target, not start plus the summed steps, which
                // could be off by rounding.
                ASSERT_EQ(b0, targetB0) << "sample " << k;
            }
            previous = b0;
        }

        // All five coefficients have landed: the response is the target filter's, bit for bit.
        rt.clearState();
        target.clearState();
        EXPECT_EQ(impulseResponse(rt, 512), impulseResponse(target, 512));

        // beginRamp without a new update starts nothing.
        rt.beginRamp();
        rt.clearState();
        target.clearState();
        EXPECT_EQ(impulseResponse(rt, 512), impulseResponse(target, 512));
    }
}
