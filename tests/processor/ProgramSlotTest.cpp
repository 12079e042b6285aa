#include "ProcessorTestSupport.h"
#include "common/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>
#include <thread>

using namespace processor_test;

namespace
{
class ProgramSlots : public ::testing::Test
{
protected:
    JuceEnvironment environment_;
};

void clearFlags(Processor& processor)
{
    processor.controlsNeedUpdate_ = false;
    processor.presetNameNeedsUpdate_ = false;
    processor.presetListNeedsUpdate_ = false;
}

// A distinct value per slot, channel and parameter, so that a value in the wrong place shows.
float marker(int slot, int channel, int index)
{
    if (HostParameterTable::isSwitch(index))
        return static_cast<float>((slot + channel + index) % 2);
    if (index == kRateSync)
        return static_cast<float>((slot * 2 + channel) % 19) / 18.0f;
    // Products and sum in separate statements: a compiler that contracts a multiply-add when it
    // folds constants (clang) would otherwise give another last bit for constant arguments.
    const float perChannel = 0.04f * static_cast<float>(slot * 2 + channel);
    const float perParameter = 0.001f * static_cast<float>(index);
    return 0.01f + perChannel + perParameter;
}

void fillSlotsWithMarkers(Processor& processor)
{
    for (int slot = 0; slot < Processor::numPrograms; ++slot)
        for (int channel = 0; channel < 2; ++channel)
            for (int index = 0; index < numParameters; ++index)
                processor.setSlotValue(slot, channel, index, marker(slot, channel, index));
}
} // namespace

TEST_F(ProgramSlots, FreshInstanceHasTwelveBlackHolePrograms)
{
    Processor processor;
    EXPECT_EQ(processor.getNumPrograms(), 12);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    for (int slot = 0; slot < 12; ++slot)
    {
        EXPECT_EQ(processor.getProgramName(slot), "Black Hole");
        const auto programSlot = processor.getProgramSlot(slot);
        EXPECT_EQ(programSlot.activeChannel, 0);
        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ(programSlot.presetPaths[static_cast<size_t>(channel)], "Black Hole.zcvdp");
            for (int i = 0; i < numParameters; ++i)
                EXPECT_EQ(programSlot.values[static_cast<size_t>(channel)][static_cast<size_t>(i)],
                          processor.getInitialParameterValue(i));
        }
    }
    EXPECT_EQ(processor.getProgramName(12), "");
    EXPECT_EQ(processor.getProgramName(-1), "");
    EXPECT_FALSE(processor.controlsNeedUpdate_);
    EXPECT_FALSE(processor.presetNameNeedsUpdate_);
    EXPECT_FALSE(processor.presetListNeedsUpdate_);
}

TEST_F(ProgramSlots, ProgramNamesComeFromThePresetFileName)
{
    Processor processor;
    processor.setPresetPath(0, 0, "/somewhere/else/Warm.zcvdp");
    processor.setPresetPath(1, 0, "Warm.zcvdp");
    processor.setPresetPath(2, 1, "Sub Folder/Cold Air.zcvdp");
    EXPECT_EQ(processor.getProgramName(0), "Warm");
    EXPECT_EQ(processor.getProgramName(1), "Warm");
    // Channel B of slot 2 is not live: the name stays.
    EXPECT_EQ(processor.getProgramName(2), "Black Hole");

    processor.setCurrentProgram(2);
    processor.selectActiveChannel(1);
    EXPECT_EQ(processor.getProgramName(2), "Cold Air");
}

TEST_F(ProgramSlots, OutOfRangeProgramsAndParametersChangeNothing)
{
    Processor processor;
    processor.prepareToPlay(44100.0, 512);
    clearFlags(processor);
    const auto before = hostStateText(processor);

    processor.setCurrentProgram(12);
    processor.setCurrentProgram(-1);
    processor.setParameterValue(14, 0.3f);
    processor.setParameterValue(-1, 0.3f);
    processor.selectActiveChannel(2);
    processor.selectActiveChannel(-1);
    processor.setSlotValue(12, 0, 0, 0.5f);
    processor.setSlotValue(0, 2, 0, 0.5f);
    processor.setPresetPath(0, 5, "x");
    processor.parameterValueChanged(14, 0.5f);
    processor.applyParameterChange(-3, 0.5f);

    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getStoredParameterValue(14), 0.0f);
    EXPECT_EQ(processor.getStoredParameterValue(-1), 0.0f);
    EXPECT_EQ(hostStateText(processor), before);
    EXPECT_FALSE(processor.controlsNeedUpdate_);
    EXPECT_FALSE(processor.presetNameNeedsUpdate_);
    EXPECT_FALSE(processor.presetListNeedsUpdate_);
}

TEST_F(ProgramSlots, SwitchingProgramsPushesTheLiveValuesEverywhere)
{
    Processor processor;
    processor.prepareToPlay(44100.0, 512);
    fillSlotsWithMarkers(processor);
    clearFlags(processor);

    processor.setCurrentProgram(5);
    EXPECT_EQ(processor.getCurrentProgram(), 5);
    EXPECT_TRUE(processor.controlsNeedUpdate_);
    EXPECT_TRUE(processor.presetNameNeedsUpdate_);
    EXPECT_TRUE(processor.presetListNeedsUpdate_);
    EXPECT_TRUE(processor.effectModuleSynced_);

    const auto& parameters = processor.getParameters();
    for (int i = 0; i < numParameters; ++i)
    {
        SCOPED_TRACE(i);
        const float expected = marker(5, 0, i);
        EXPECT_NEAR(parameters[i]->getValue(), expected, 1.0e-5f);
        EXPECT_NEAR(processor.getEffectModule().getParameter(i), expected, 1.0e-5f);
        // The echo of the switch left the slot as it was.
        EXPECT_EQ(processor.getSlotValue(5, 0, i), expected);
    }

    // The A/B switch does the same with channel B.
    processor.selectActiveChannel(1);
    EXPECT_EQ(processor.getActiveChannel(5), 1);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR(parameters[i]->getValue(), marker(5, 1, i), 1.0e-5f) << i;

    // Copying B onto A leaves B live and A equal to it.
    processor.copyChannel(1, 0);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ(processor.getSlotValue(5, 0, i), marker(5, 1, i)) << i;
}

// A copy carries the values over as a starting point for editing; the preset a channel was
// loaded from stays its own, so the program name and the preset list still tell them apart.
TEST_F(ProgramSlots, CopyingAChannelCopiesItsValuesButKeepsEachChannelsPresetPath)
{
    Processor processor;
    processor.prepareToPlay(44100.0, 512);
    fillSlotsWithMarkers(processor);
    processor.setCurrentProgram(4);
    for (int slot = 0; slot < Processor::numPrograms; ++slot)
        for (int channel = 0; channel < 2; ++channel)
            processor.setPresetPath(slot, channel,
                                    "Slot " + juce::String(slot) + (channel == 0 ? " A" : " B") + ".zcvdp");

    processor.copyChannel(0, 1);

    EXPECT_EQ(processor.getPresetPath(4, 0), "Slot 4 A.zcvdp");
    EXPECT_EQ(processor.getPresetPath(4, 1), "Slot 4 B.zcvdp");
    for (int slot = 0; slot < Processor::numPrograms; ++slot)
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numParameters; ++i)
            {
                const bool copied = slot == 4 && channel == 1;
                EXPECT_EQ(processor.getSlotValue(slot, channel, i), marker(slot, copied ? 0 : channel, i))
                    << "slot " << slot << " channel " << channel << " parameter " << i;
            }

    // Channel B now sounds like A but still names the preset it was loaded from.
    processor.selectActiveChannel(1);
    EXPECT_EQ(processor.getProgramName(4), "Slot 4 B");
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR(processor.getParameters()[i]->getValue(), marker(4, 0, i), 1.0e-5f) << i;
}

TEST_F(ProgramSlots, AutomationLandsOnlyInTheLiveChannelOfTheCurrentSlot)
{
    Processor processor;
    processor.prepareToPlay(44100.0, 512);
    fillSlotsWithMarkers(processor);
    processor.setCurrentProgram(3);
    processor.selectActiveChannel(1);
    clearFlags(processor);

    processor.getParameters()[kMix]->setValueNotifyingHost(0.25f);
    EXPECT_TRUE(processor.controlsNeedUpdate_);
    EXPECT_TRUE(processor.presetListNeedsUpdate_);
    EXPECT_FALSE(processor.presetNameNeedsUpdate_);

    for (int slot = 0; slot < 12; ++slot)
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numParameters; ++i)
            {
                const bool automated = slot == 3 && channel == 1 && i == kMix;
                EXPECT_EQ(processor.getSlotValue(slot, channel, i),
                          automated ? 0.25f : marker(slot, channel, i))
                    << slot << "/" << channel << "/" << i;
            }
    EXPECT_EQ(processor.getEffectModule().getParameter(kMix), 0.25f);

    // The division keeps the value as the host sent it; the module plays the chosen division.
    processor.getParameters()[kRateSync]->setValueNotifyingHost(0.3f);
    EXPECT_EQ(processor.getStoredParameterValue(kRateSync), 0.3f);
    EXPECT_FLOAT_EQ(processor.getEffectModule().getParameter(kRateSync), 5.0f / 18.0f);
}

TEST_F(ProgramSlots, ChangesBeforePreparationReachTheModuleWithoutStartingUpdates)
{
    Processor processor;
    EXPECT_FALSE(processor.effectModuleSynced_);
    processor.setParameterValue(kMix, 0.2f);
    EXPECT_NEAR(processor.getEffectModule().getParameter(kMix), 0.2f, 1.0e-6f);
    EXPECT_FALSE(processor.effectModuleSynced_);
    processor.resyncEffectModuleIfPrepared();
    EXPECT_FALSE(processor.effectModuleSynced_);

    processor.prepareToPlay(44100.0, 512);
    EXPECT_TRUE(processor.effectModuleSynced_);
    EXPECT_NEAR(processor.getEffectModule().getParameter(kMix), 0.2f, 1.0e-6f);
}

TEST_F(ProgramSlots, SwitchBetweenZeroAndOneSoundsShowsAndSavesAlike)
{
    // A host may send a switch any value. The framework shows it as on from 0.5; the slot,
    // the saved document and the sound follow that same threshold.
    struct Case
    {
        float sent;
        bool on;
    };
    const Case cases[] = {{0.0f, false}, {0.3f, false}, {0.49999f, false},
                          {0.5f, true},  {0.7f, true},  {1.0f, true}};

    auto render = [](float onBypass, float stereoOn)
    {
        Processor processor;
        processor.prepareToPlay(44100.0, 512);
        processor.getParameters()[kOnBypass]->setValueNotifyingHost(onBypass);
        processor.getParameters()[kStereoOn]->setValueNotifyingHost(stereoOn);
        processor.resyncEffectModuleIfPrepared();
        auto buffer = makeSignal(2, 8192);
        processInBlocks(processor, buffer, 512);
        return buffer;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sent);
        Processor processor;
        processor.prepareToPlay(44100.0, 512);
        auto* parameter = processor.getParameters()[kOnBypass];
        parameter->setValueNotifyingHost(c.sent);

        EXPECT_EQ(parameter->getCurrentValueAsText(), c.on ? "On" : "Off");
        EXPECT_EQ(processor.getStoredParameterValue(kOnBypass), c.on ? 1.0f : 0.0f);
        EXPECT_EQ(processor.getEffectModule().getParameter(kOnBypass), c.on ? 1.0f : 0.0f);
        const auto preset = processor.createPatchXml(true);
        EXPECT_EQ(preset.getChildByName("Properties")->getChildElement(0)->getAllSubText(),
                  c.on ? "true" : "false");

        const float stereoSent = 1.0f - c.sent;
        const auto sound = render(c.sent, stereoSent);
        const auto reference = render(c.on ? 1.0f : 0.0f, stereoSent >= 0.5f ? 1.0f : 0.0f);
        EXPECT_TRUE(buffersEqual(sound, reference, 2));
    }
}

TEST_F(ProgramSlots, ASwitchValueOvertakenByALaterOneReadsAsTheLaterOneEverywhere)
{
    // Two threads set one switch at once: the first value reaches the parameter, the second
    // reaches it too and is announced, and only then is the first one announced. The parameter
    // holds the later value; the slot, the module and the saved preset must read that value as
    // the framework does (on from 0.5), whichever side of 0.5 the late one lies.
    struct Case
    {
        float first, later;
        bool on;
    };
    const Case cases[] = {{0.52f, 0.3f, false},  {0.3f, 0.52f, true},  {0.52f, 0.52f, true},
                          {0.52f, 0.49f, false}, {0.49f, 0.52f, true}, {0.52f, 0.7f, true},
                          {0.7f, 0.52f, true},   {0.52f, 0.0f, false}, {0.0f, 0.52f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.first) + " overtaken by " + juce::String(c.later));
        Processor processor;
        processor.prepareToPlay(44100.0, 512);
        auto* parameter = processor.getParameters()[kStereoOn];

        parameter->setValue(c.first);
        parameter->setValueNotifyingHost(c.later);
        processor.parameterValueChanged(kStereoOn, c.first);

        EXPECT_EQ(parameter->getCurrentValueAsText(), c.on ? "On" : "Off");
        EXPECT_EQ(processor.getStoredParameterValue(kStereoOn), c.on ? 1.0f : 0.0f);
        EXPECT_EQ(processor.getEffectModule().getParameter(kStereoOn), c.on ? 1.0f : 0.0f);
        const auto preset = processor.createPatchXml(true);
        const auto* value = preset.getChildByName("Properties")->getChildByAttribute("property", "stereoOn");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->getAllSubText(), c.on ? "true" : "false");
    }
}

TEST_F(ProgramSlots, HostValuesThatAreNotNumbersAreRefused)
{
    Processor processor;
    processor.prepareToPlay(44100.0, 512);
    processor.setParameterValue(kMix, 0.3f);
    processor.setParameterValue(kRateSync, 0.5f);
    processor.setParameterValue(kOnBypass, 1.0f);

    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
    {
        for (const int index :
             {static_cast<int>(kMix), static_cast<int>(kRateSync), static_cast<int>(kOnBypass)})
        {
            const float stored = processor.getStoredParameterValue(index);
            processor.getParameters()[index]->setValueNotifyingHost(bad);
            EXPECT_EQ(processor.getStoredParameterValue(index), stored);
            EXPECT_TRUE(std::isfinite(processor.getParameters()[index]->getValue()));
            EXPECT_TRUE(std::isfinite(processor.getEffectModule().getParameter(index)));
        }
    }

    // Values outside 0..1 are limited like the parameters limit them.
    processor.getParameters()[kMix]->setValueNotifyingHost(7.0f);
    EXPECT_EQ(processor.getStoredParameterValue(kMix), 1.0f);
    processor.getParameters()[kMix]->setValueNotifyingHost(-2.0f);
    EXPECT_EQ(processor.getStoredParameterValue(kMix), 0.0f);

    auto buffer = makeSignal(2, 2048);
    processInBlocks(processor, buffer, 512);
    EXPECT_TRUE(allFinite(buffer));
}

TEST_F(ProgramSlots, RacingAutomationNeverWritesIntoAnotherSlotOrChannel)
{
    // The host automates two parameters on one thread (also the audio thread, as VST3 does),
    // switches programs on another, the editor flips A/B on a third, while audio runs. Every
    // value the switches push around must stay in its own slot and channel; the automated
    // parameters may only hold their original value or an automated one.
    Processor processor;
    processor.prepareToPlay(44100.0, 256);
    fillSlotsWithMarkers(processor);

    const std::array<float, 3> automatedValues{0.905f, 0.915f, 0.925f};
    std::atomic<bool> done{false};

    std::thread automation(
        [&]
        {
            size_t n = 0;
            while (!done)
            {
                const float value = automatedValues[n++ % automatedValues.size()];
                processor.getParameters()[kRate]->setValueNotifyingHost(value);
                processor.getParameters()[kMix]->setValueNotifyingHost(value);
            }
        });

    std::thread audio(
        [&]
        {
            juce::MidiBuffer midi;
            auto buffer = makeSignal(2, 256);
            while (!done)
            {
                const juce::ScopedLock lock(processor.getCallbackLock());
                processor.processBlock(buffer, midi);
                // Automation delivered on the audio thread, outside any lock of ours.
                processor.getParameters()[kMix]->setValueNotifyingHost(automatedValues[0]);
            }
        });

    std::thread channels(
        [&]
        {
            for (int n = 0; n < 2000; ++n)
                processor.selectActiveChannel(n % 2);
        });

    std::mt19937 random(1234);
    for (int n = 0; n < 2000; ++n)
        processor.setCurrentProgram(static_cast<int>(random() % 12));

    channels.join();
    done = true;
    automation.join();
    audio.join();

    for (int slot = 0; slot < 12; ++slot)
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numParameters; ++i)
            {
                const float value = processor.getSlotValue(slot, channel, i);
                const float original = marker(slot, channel, i);
                if (i == kRate || i == kMix)
                {
                    // An automated value may be stored as sent or as the parameter holds it.
                    const bool allowed =
                        value == original || std::any_of(automatedValues.begin(), automatedValues.end(),
                                                         [value](float automated)
                                                         { return std::abs(value - automated) < 1.0e-5f; });
                    EXPECT_TRUE(allowed) << slot << "/" << channel << "/" << i << " holds " << value;
                }
                else
                {
                    EXPECT_EQ(value, original) << slot << "/" << channel << "/" << i;
                }
            }

    // After the dust settles, the parameters and the module play the live channel.
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_NEAR(parameters[i]->getValue(), processor.getStoredParameterValue(i), 1.0e-5f) << i;
        EXPECT_NEAR(processor.getEffectModule().getParameter(i), parameters[i]->getValue(), 1.0e-5f) << i;
    }
}

TEST_F(ProgramSlots, LoadingAPresetIntoAllSlotsFillsChannelAAndResetsChannelB)
{
    // HOME points into this test program's own scratch folder, so the user preset folder is one.
    const auto folder = Processor::getUserPresetFolder();
    ASSERT_TRUE(TestHome::contains(folder)) << folder.getFullPathName();
    folder.createDirectory();
    const auto file = folder.getChildFile("Everywhere.zcvdp");

    Processor writer;
    writer.setParameterValue(kMix, 0.125f);
    writer.setParameterValue(kSyncOn, 1.0f);
    ASSERT_TRUE(file.replaceWithText(writer.createPatchXml(true).toString()));

    Processor processor;
    processor.setCurrentProgram(4);
    processor.loadPresetIntoAllSlots("Everywhere");
    file.deleteFile();

    EXPECT_EQ(processor.getCurrentProgram(), 0);
    for (int slot = 0; slot < 12; ++slot)
    {
        EXPECT_EQ(processor.getActiveChannel(slot), 0);
        EXPECT_EQ(processor.getPresetPath(slot, 0), "Everywhere.zcvdp");
        EXPECT_EQ(processor.getPresetPath(slot, 1), "Init.zcvdp");
        EXPECT_EQ(processor.getSlotValue(slot, 0, kMix), 0.125f);
        EXPECT_EQ(processor.getSlotValue(slot, 0, kSyncOn), 1.0f);
        EXPECT_EQ(processor.getSlotValue(slot, 1, kMix), processor.getInitialParameterValue(kMix));
    }
    EXPECT_NEAR(processor.getParameters()[kMix]->getValue(), 0.125f, 1.0e-6f);

    // A preset that does not exist puts every slot back to its initial state.
    processor.loadPresetIntoAllSlots("Nowhere");
    Processor fresh;
    EXPECT_EQ(hostStateText(processor), hostStateText(fresh));
}
