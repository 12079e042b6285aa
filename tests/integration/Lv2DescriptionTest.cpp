// The built LV2 bundle's description as a host that reads it through lilv sees it: the synced
// rate names every division at the value a host sends for it, and that value selects the same
// division inside the plug-in.
#include "BuiltBundles.h"

#include "engine/SyncDivisionTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
class Lv2DescriptionTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    void SetUp() override
    {
        ASSERT_TRUE(BuiltBundles::lv2Bundle().getChildFile("manifest.ttl").existsAsFile())
            << BuiltBundles::lv2Bundle().getFullPathName();
        // The framework's LV2 host reads no LV2_PATH: the built folder is searched explicitly.
        format_.searchPathsForPlugins(juce::FileSearchPath(BuiltBundles::lv2Folder().getFullPathName()),
                                      true);
        format_.findAllTypesForFile(descriptions_, BuiltBundles::lv2Uri);
        ASSERT_EQ(descriptions_.size(), 1);
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto instance =
            format_.createInstanceFromDescription(*descriptions_[0], sampleRate, blockSize, error);
        EXPECT_NE(instance, nullptr) << error;
        if (instance != nullptr)
            instance->prepareToPlay(sampleRate, blockSize);
        return instance;
    }

    // Parameter changes travel with the audio in both directions: one silent block delivers them.
    static void runOneBlock(juce::AudioPluginInstance& instance)
    {
        juce::AudioBuffer<float> buffer(2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        instance.processBlock(buffer, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }

    static juce::AudioProcessorParameter* rateSync(juce::AudioProcessor& processor)
    {
        for (auto* p : processor.getParameters())
            if (p->getName(128) == "rateSync")
                return p;
        return nullptr;
    }

    static float valueOfDivision(int index)
    {
        return static_cast<float>(index) / SyncDivisionTable::maxIndex;
    }

    juce::LV2PluginFormat format_;
    juce::OwnedArray<juce::PluginDescription> descriptions_;
};
} // namespace

TEST_F(Lv2DescriptionTest, SyncedRateNamesEveryDivisionAtItsStep)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    auto* parameter = rateSync(*instance);
    ASSERT_NE(parameter, nullptr);

    EXPECT_TRUE(parameter->isDiscrete());
    EXPECT_EQ(parameter->getNumSteps(), SyncDivisionTable::numDivisions);
    for (int index = 0; index < SyncDivisionTable::numDivisions; ++index)
    {
        const juce::String label = SyncDivisionTable::labelForIndex(index);
        EXPECT_EQ(parameter->getText(valueOfDivision(index), 64), label) << index;
        EXPECT_NEAR(parameter->getValueForText(label), valueOfDivision(index), 1.0e-6f) << label;
    }
    EXPECT_EQ(parameter->getCurrentValueAsText(), "1/1");
}

// A division the host picks reaches the plug-in as that division: the plug-in's saved state,
// restored into a second instance, announces the same division back to the host.
TEST_F(Lv2DescriptionTest, DivisionChosenByTheHostIsTheOneThePlugInKeeps)
{
    auto chooser = createInstance();
    auto reader = createInstance();
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(reader, nullptr);

    for (const int index : {0, 1, 8, 13, 17, 18})
    {
        rateSync(*chooser)->setValueNotifyingHost(valueOfDivision(index));
        runOneBlock(*chooser);
        juce::MemoryBlock state;
        chooser->getStateInformation(state);

        reader->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        runOneBlock(*reader);
        EXPECT_EQ(rateSync(*reader)->getCurrentValueAsText(), SyncDivisionTable::labelForIndex(index))
            << index;
        EXPECT_NEAR(rateSync(*reader)->getValue(), valueOfDivision(index), 1.0e-6f) << index;
    }
}
