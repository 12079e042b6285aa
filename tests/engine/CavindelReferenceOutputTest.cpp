// The module's output for fixed inputs and settings, down to the last bit. The engine is built so
// that every compiler and processor computes the same bits (no fused multiply-adds, the AVX and
// the default build of the kernels alike); any change to the arithmetic of the signal path shows
// up here as a different fingerprint, and a refactoring must leave every fingerprint in place.
#include "CavindelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>

using namespace cavindel_test;

namespace
{
// FNV-1a over the bit patterns of the samples.
std::uint64_t fingerprint(const std::vector<float>& samples, std::uint64_t hash = 14695981039346656037ull)
{
    for (const float sample : samples)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof bits);
        for (int byte = 0; byte < 4; ++byte)
        {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

Values withValues(Values values, std::initializer_list<std::pair<int, float>> changes)
{
    for (const auto& [index, value] : changes)
        values[static_cast<size_t>(index)] = value;
    return values;
}

// A change made while the audio runs, between two blocks.
struct Change
{
    int block;
    int index;
    float value;
};

struct ReferenceCase
{
    const char* name;
    float sampleRate;
    int blockSize;
    bool stereo;
    Values values;
    std::vector<Change> changes;
    std::uint64_t expected;
};

std::ostream& operator<<(std::ostream& stream, const ReferenceCase& c)
{
    return stream << c.name;
}

std::uint64_t render(const ReferenceCase& c, KernelBuild build)
{
    auto module = makePrepared(c.sampleRate, c.blockSize, c.values, 96.0f);
    module->setKernelBuild(build);
    constexpr size_t length = 24000;
    auto left = noise(length, 11);
    auto right = noise(length, 12);
    // A sine on top of the noise, so that the crossover and the all-pass stages see tones too.
    const auto tone = sine(length, 220.0, c.sampleRate, 0.25f);
    for (size_t i = 0; i < length; ++i)
    {
        left[i] += tone[i];
        right[i] -= tone[i];
    }

    const auto blockSize = static_cast<size_t>(c.blockSize);
    for (size_t start = 0, block = 0; start < length; start += blockSize, ++block)
    {
        for (const auto& change : c.changes)
            if (static_cast<size_t>(change.block) == block)
                cavindel_test::change(*module, change.index, change.value);

        const auto count = static_cast<int>(std::min(blockSize, length - start));
        if (c.stereo)
            module->processStereo(left.data() + start, right.data() + start, count);
        else
            module->processMono(left.data() + start, count);
    }
    return c.stereo ? fingerprint(right, fingerprint(left)) : fingerprint(left);
}

// Every parameter away from its default (switches on, the division choice on "1/8").
Values everythingMoved()
{
    return {1.0f, 1.0f,   0.3125f, 11.0f / 18.0f, 0.125f,  0.25f, 0.375f,
            1.0f, 0.625f, 0.875f,  0.4375f,       0.9375f, 1.0f,  1.0f};
}

// Every parameter changed once while the audio runs, the on/off switch twice (a fade out, then a
// fade in from the cleared state).
std::vector<Change> automation()
{
    return {{2, kRate, 0.9f},
            {3, kDepth, 1.0f},
            {4, kDistance, 0.05f},
            {5, kIntensity, 0.2f},
            {6, kCrossoverFreq, 0.9f},
            {7, kMix, 0.3f},
            {8, kDryLevel, 0.6f},
            {9, kWidth, 0.2f},
            {10, kReverseOn, 1.0f},
            {11, kCrossoverShiftOn, 1.0f},
            {12, kStereoOn, 1.0f},
            {13, kOnBypass, 0.0f},
            {16, kOnBypass, 1.0f},
            {18, kSyncOn, 1.0f},
            {19, kRateSync, 15.0f / 18.0f}};
}

std::vector<ReferenceCase> referenceCases()
{
    const Values defaults = hostDefaults();
    return {
        {"MonoDefaults", 44100.0f, 512, false, defaults, {}, 0x42f2cbbdec349d18ull},
        {"StereoDefaults", 44100.0f, 512, true, defaults, {}, 0x70fe36cd03fe6f02ull},
        {"MonoEverythingMoved", 48000.0f, 480, false, everythingMoved(), {}, 0xd6944186b81db848ull},
        {"StereoEverythingMoved", 48000.0f, 480, true, everythingMoved(), {}, 0xe3dbe6e17cfafa24ull},
        {"StereoShiftWithoutPanning",
         96000.0f,
         256,
         true,
         withValues(defaults, {{kCrossoverShiftOn, 1.0f}, {kWidth, 1.0f}, {kDistance, 1.0f}}),
         {},
         0x2a4303cc1c99ad2eull},
        {"StereoPanningReversed",
         44100.0f,
         333,
         true,
         withValues(defaults, {{kStereoOn, 1.0f}, {kReverseOn, 1.0f}, {kWidth, 1.0f}, {kMix, 1.0f}}),
         {},
         0xc1634c59d60338b0ull},
        {"MonoAutomated", 44100.0f, 1000, false, defaults, automation(), 0xb4e16df321167e9bull},
        {"StereoAutomated", 44100.0f, 1000, true, defaults, automation(), 0x595be31638da754aull},
        {"MonoFastRotationSmallBlocks",
         22050.0f,
         64,
         false,
         withValues(defaults, {{kRate, 1.0f}, {kDepth, 0.0f}, {kMix, 0.5f}}),
         {},
         0x4f99c8a63506f0edull},
    };
}

class CavindelReferenceOutput : public ::testing::TestWithParam<ReferenceCase>
{
};
} // namespace

// Every build of the kernels this processor runs (the x86-64 baseline always, AVX and AVX2
// where present) must give the same bits.
TEST_P(CavindelReferenceOutput, MatchesItsFingerprintInEveryKernelBuild)
{
    const auto& c = GetParam();
    const struct
    {
        KernelBuild build;
        const char* name;
    } builds[] = {
        {KernelBuild::baseline, "baseline"}, {KernelBuild::avx, "AVX"}, {KernelBuild::avx2, "AVX2"}};

    for (const auto& build : builds)
    {
        if (build.build > bestKernelBuild())
            continue;
        const auto actual = render(c, build.build);
        EXPECT_EQ(actual, c.expected) << c.name << ", " << build.name << " build: 0x" << std::hex << actual;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CavindelReferenceOutput, ::testing::ValuesIn(referenceCases()),
                         [](const auto& test) { return std::string(test.param.name); });
