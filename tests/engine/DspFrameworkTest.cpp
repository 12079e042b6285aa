// The engine's class framework: defaults of a module, the reset life cycle, channel routing of
// process() and the names the building blocks report.

#include "BiquadFilter.h"
#include "BiquadFilterRT.h"
#include "ModulatingDelayLine.h"
#include "ModuleModel.h"
#include "OnePole.h"
#include "SmoothVolumeFx.h"
#include "WavetableCosRotaryOsc.h"
#include "WavetableSineRotaryOsc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A minimal module: doubles a mono signal, scales stereo channels by 3 and 5, and records the
// life-cycle calls it receives.
class RecordingModule : public ModuleModel
{
public:
    // Holds the names of the life-cycle overrides in the order they are called, so a test can
    // compare the exact sequence that `reset()` or `flushState()` triggers.
    std::vector<std::string> calls;

    void clearState() override { calls.emplace_back("clearState"); }
    void initialise() override { calls.emplace_back("initialise"); }

    void processMono(float* samples, int numSamples) override
    {
        for (int n = 0; n < numSamples; ++n)
            samples[n] *= 2.0f;
    }
    void processStereo(float* left, float* right, int numSamples) override
    {
        for (int n = 0; n < numSamples; ++n)
        {
            left[n] *= 3.0f;
            right[n] *= 5.0f;
        }
    }

    void setParameter(int, float) override {}
    void updateParameter(int) override {}
    float getDefaultParameterValue(int) const override { return 0.0f; }
    const char* getParameterName(int) const override { return ""; }
    // Only the size is kept, in the inherited field. A fresh module never gets here, which is why
    // `getBlockSize()` still reads 0 in the defaults test.
    void setBlockSize(int blockSize, bool) override { blockSize_ = blockSize; }
    void allocateBuffers(int, bool) override {}
    void snapToParameters() override {}
};

class NamelessObject : public DspBase
{
public:
    // Clearing the inherited name to null lets the name test check that `getName()` then reports
    // an empty string rather than a null pointer.
    NamelessObject() { name_ = nullptr; }
};
} // namespace

TEST(DspFrameworkTest, FreshModuleDefaults)
{
    RecordingModule module;
    EXPECT_EQ(module.getNumInputs(), 1);
    EXPECT_EQ(module.getNumOutputs(), 1);
    EXPECT_EQ(module.getBlockSize(), 0);
    EXPECT_EQ(module.getTempo(), 120.0f);
    EXPECT_EQ(module.getSampleRate(), 44100.0f);
    EXPECT_FALSE(module.isAuxiliaryActive());
    EXPECT_FALSE(module.getModuleFlag());
    EXPECT_STREQ(module.getName(), "ModuleModel");
    EXPECT_EQ(module.getNumParameters(), 0);
    EXPECT_EQ(module.getParameters(), nullptr);
    // The module has no parameters, so every index here is out of range, even 0. The test expects
    // each one, up to 1000, to read 0 rather than fail.
    for (int index : {0, 3, 13, 1000})
        EXPECT_EQ(module.getParameter(index), 0.0f);
    EXPECT_TRUE(module.calls.empty());
}

TEST(DspFrameworkTest, ResetClearsThenInitialisesAndFlushOnlyClears)
{
    RecordingModule module;
    // The calls go through a `DspBase` reference, so the test checks that the base's `reset()` and
    // `flushState()` reach the overrides, and in which order.
    DspBase& base = module;
    base.reset();
    EXPECT_EQ(module.calls, (std::vector<std::string>{"clearState", "initialise"}));
    module.calls.clear();
    base.flushState();
    EXPECT_EQ(module.calls, (std::vector<std::string>{"clearState"}));
}

TEST(DspFrameworkTest, ProcessRoutesByInputCount)
{
    struct Case
    {
        int numInputs;
        float expected0, expected1;
    };
    // Channel 0 starts at 1, channel 1 at 10.
    const Case cases[] = {{1, 2.0f, 2.0f}, {2, 3.0f, 50.0f}, {0, 1.0f, 10.0f}, {3, 1.0f, 10.0f}};
    // Traced: one input doubles channel 0 to 2, and channel 1 also ends at 2, so the mono result
    // is copied there. Two inputs give 1·3 = 3 and 10·5 = 50. Zero or three inputs leave both
    // channels at 1 and 10.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.numInputs << " inputs");
        RecordingModule module;
        module.setNumInputs(c.numInputs);
        std::vector<float> channel0(64, 1.0f), channel1(64, 10.0f);
        module.process(channel0.data(), channel1.data(), 64);
        for (size_t n = 0; n < 64; ++n)
        {
            ASSERT_EQ(channel0[n], c.expected0);
            ASSERT_EQ(channel1[n], c.expected1);
        }
    }

    // A bare model processes nothing by itself.
    RecordingModule module;
    std::vector<float> samples(16, 0.25f), other(16, 0.5f);
    // Qualifying the call skips the overrides and runs the `ModuleModel` versions directly, which
    // must leave both buffers as they were.
    module.ModuleModel::processMono(samples.data(), 16);
    module.ModuleModel::processStereo(samples.data(), other.data(), 16);
    EXPECT_EQ(samples, std::vector<float>(16, 0.25f));
    EXPECT_EQ(other, std::vector<float>(16, 0.5f));
}

TEST(DspFrameworkTest, BuildingBlocksReportTheirNames)
{
    BiquadFilter biquad;
    BiquadFilterRT biquadRT;
    OnePole onePole;
    WavetableSineRotaryOsc sine;
    WavetableCosRotaryOsc cosine;
    ModulatingDelayLine delay;
    SmoothVolumeFx volumeFx;
    NamelessObject nameless;
    struct Case
    {
        const DspBase* object;
        const char* name;
    };
    // Classes that set no name of their own report the base they inherit it from, such as
    // `ModuleBase`, `DspBase` or `FxModuleBase`. Both biquad variants share one name.
    const Case cases[] = {{&biquad, "Biquad Filter"},  {&biquadRT, "Biquad Filter"},
                          {&onePole, "ModuleBase"},    {&sine, "DspBase"},
                          {&cosine, "DspBase"},        {&delay, "DspBase"},
                          {&volumeFx, "FxModuleBase"}, {&nameless, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.object->getName(), c.name);
}
