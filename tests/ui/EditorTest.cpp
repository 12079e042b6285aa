// The editor as a host opens it, with no display: its size and scale, what its controls show
// and what they send to the host.
#include "EditorTestSupport.h"
#include "PaintedPixels.h"
#include "PresetPanelTestSupport.h"
#include "common/WaitFor.h"

#include "ui/editor/SettingsFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <thread>

namespace
{
using namespace editortest;

class EditorTest : public ::testing::Test, protected EditorTestBase
{
};

TEST_F(EditorTest, OpensAtTheStoredScaleWithinItsLimits)
{
    struct Case
    {
        float storedScale;
        int defaultWidth, defaultHeight; // from the settings file
        int width, height;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& c : {
             // Below half size (or no number at all): the default size.
             Case{0.0f, 530, 650, 530, 650},
             Case{0.49f, 530, 650, 530, 650},
             Case{-3.0f, 530, 650, 530, 650},
             Case{nan, 530, 650, 530, 650},
             // The framework's aspect-ratio rule rounds 750 / (530 / 650) = 919.8 up.
             Case{0.2f, 750, 919, 750, 920},
             // A scale is the size the editor was shown at, whatever the default size.
             Case{1.0f, 750, 919, 530, 650},
             Case{1.0f, 530, 650, 530, 650},
             Case{1.5f, 530, 650, 795, 975},
             Case{1.5f, 750, 919, 795, 975},
             Case{600.0f / 530.0f, 750, 919, 600, 736},
             // Scales too large for the largest window: the largest window, same shape.
             Case{3.0f, 530, 650, 1060, 1300},
             Case{1.0e30f, 530, 650, 1060, 1300},
             Case{inf, 530, 650, 1060, 1300},
             Case{2.5f, 750, 919, 1060, 1300},
             // Too small for the smallest window: the smallest window.
             Case{0.6f, 530, 650, 375, 460},
         })
    {
        ASSERT_TRUE(Zemvia::SettingsFile().write({true, c.defaultWidth, c.defaultHeight}).wasOk());
        processor.guiScale_ = c.storedScale;
        auto editor = openEditor();
        EXPECT_EQ(editor->getWidth(), c.width) << "scale " << c.storedScale << ", default " << c.defaultWidth;
        EXPECT_EQ(editor->getHeight(), c.height)
            << "scale " << c.storedScale << ", default " << c.defaultWidth;
        EXPECT_FLOAT_EQ(processor.guiScale_.load(), static_cast<float>(c.width) / 530.0f);
    }
}

TEST_F(EditorTest, EveryResizeSetsTheScaleThatTheNextSavedStateKeeps)
{
    auto editor = openEditor();
    // The four sizes the preset menu offers, then the host's own in between.
    for (const auto& size : {juce::Point<int>{375, 460}, {530, 650}, {795, 975}, {1060, 1300}, {600, 736}})
    {
        editor->setSize(size.x, size.y);
        const float expected = static_cast<float>(size.x) / 530.0f;
        EXPECT_FLOAT_EQ(processor.guiScale_.load(), expected) << size.x;
        EXPECT_FLOAT_EQ(scaleInSavedState(), expected) << size.x;
        // The artwork fills the width whatever the size.
        const auto artwork = editor->effectContainer_->getBoundsInParent();
        EXPECT_EQ(artwork.getWidth(), size.x);
        EXPECT_NEAR(artwork.getHeight(), size.y, 1);
    }

    // A reopened editor comes back at the size it was closed at.
    editor->setSize(795, 975);
    editor.reset();
    editor = openEditor();
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 795, 975));
}

TEST_F(EditorTest, AProjectThatStoredAScaleOfNothingOpensAtTheDefaultSize)
{
    // The host state keeps the scale as stored; the editor decides what to make of it.
    processor.guiScale_ = 0.0f;
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    FondrelCavindelAudioProcessor reopened{PluginEntryPoints::createEditor};
    reopened.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    auto editor = std::unique_ptr<Editor>(dynamic_cast<Editor*>(reopened.createEditorIfNeeded()));
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 530, 650));
}

TEST_F(EditorTest, ArtworkChildrenKeepTheirPlacesInTheArtworkSpace)
{
    auto editor = openEditor();
    editor->setSize(1060, 1300);
    editor->setSize(375, 460);
    EXPECT_EQ(editor->onSwitch_->getBounds(), juce::Rectangle<int>(476, 944, 226, 246));
    struct Case
    {
        juce::Component* slider;
        int x;
    };
    for (const auto& c :
         {Case{editor->rateKnob_.get(), 231}, Case{editor->rateSyncKnob_.get(), 231},
          Case{editor->depthKnob_.get(), 319}, Case{editor->distanceKnob_.get(), 405},
          Case{editor->intensityKnob_.get(), 493}, Case{editor->crossoverFreqKnob_.get(), 580},
          Case{editor->mixKnob_.get(), 667}, Case{editor->levelKnob_.get(), 755}})
        EXPECT_EQ(c.slider->getBounds(), juce::Rectangle<int>(c.x, 270, 72, 394)) << c.slider->getName();
}

TEST_F(EditorTest, PaintsTheArtworkOverTheWholeWindowAtEverySize)
{
    auto editor = openEditor();
    for (const int width : {375, 530, 601, 1060})
    {
        editor->setSize(width, juce::roundToInt(width / (530.0f / 650.0f)));
        const auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        // Opaque to the last row and column: nothing of the host's window shows through.
        EXPECT_EQ(PaintedPixels::count(image, [](juce::Colour c) { return c.getAlpha() < 255; }), 0) << width;
        // The artwork, not a plain fill: many colours.
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); y += 5)
            for (int x = 0; x < image.getWidth(); x += 5)
                colours.insert(image.getPixelAt(x, y).getARGB());
        EXPECT_GT(colours.size(), 50u) << width;
    }
}

TEST_F(EditorTest, SliderPopupsShowTheParametersOwnValueTexts)
{
    auto editor = openEditor();
    struct Case
    {
        juce::Slider* slider;
        int parameterIndex;
        const char* unit;
    };
    for (const auto& c :
         {Case{editor->rateKnob_.get(), kRate, "Hz"}, Case{editor->depthKnob_.get(), kDepth, ""},
          Case{editor->distanceKnob_.get(), kDistance, ""},
          Case{editor->intensityKnob_.get(), kIntensity, ""},
          Case{editor->crossoverFreqKnob_.get(), kCrossoverFreq, "Hz"},
          Case{editor->mixKnob_.get(), kMix, ""}, Case{editor->levelKnob_.get(), kDryLevel, ""}})
        for (double x : {0.0, 0.25, 0.5, 0.58013, 0.7933, 1.0})
            EXPECT_EQ(c.slider->getTextFromValue(x),
                      parameter(c.parameterIndex).getText(static_cast<float>(x), 0) + c.unit)
                << c.slider->getName() << " at " << x;

    for (int index = 0; index < 19; ++index)
    {
        const double x = index * ZemviaModDelaySyncVerticalSlider::stepInterval;
        EXPECT_EQ(editor->rateSyncKnob_->getTextFromValue(x), parameter(kRateSync).getText(index / 18.0f, 0))
            << "step " << index;
    }

    // The texts the popups are known by.
    EXPECT_EQ(editor->rateKnob_->getTextFromValue(0.5), "5.00Hz");
    EXPECT_EQ(editor->depthKnob_->getTextFromValue(0.7933), "7.93");
    EXPECT_EQ(editor->crossoverFreqKnob_->getTextFromValue(0.0), "10Hz");
    EXPECT_EQ(editor->crossoverFreqKnob_->getTextFromValue(1.0), "1000Hz");
    EXPECT_EQ(editor->mixKnob_->getTextFromValue(0.58013), "Dry: 42%, Wet: 58%");
}

TEST_F(EditorTest, MovingASliderAssignsItsParameterAndTellsTheHostOnlyOfRealChanges)
{
    auto editor = openEditor();
    HostNotifications host(processor);
    struct Case
    {
        juce::Slider* slider;
        int parameterIndex;
    };
    for (const auto& c :
         {Case{editor->rateKnob_.get(), kRate}, Case{editor->depthKnob_.get(), kDepth},
          Case{editor->distanceKnob_.get(), kDistance}, Case{editor->intensityKnob_.get(), kIntensity},
          Case{editor->crossoverFreqKnob_.get(), kCrossoverFreq}, Case{editor->mixKnob_.get(), kMix},
          Case{editor->levelKnob_.get(), kDryLevel}})
    {
        host.count = 0;
        c.slider->setValue(0.25, juce::sendNotificationSync);
        EXPECT_EQ(host.count.load(), 1) << c.slider->getName();
        EXPECT_EQ(host.lastIndex.load(), c.parameterIndex);
        EXPECT_FLOAT_EQ(parameter(c.parameterIndex).getValue(), 0.25f);

        // Away without a word, then back onto the parameter's value: nothing to tell.
        c.slider->setValue(0.75, juce::dontSendNotification);
        c.slider->setValue(0.25, juce::sendNotificationSync);
        EXPECT_EQ(host.count.load(), 1) << c.slider->getName();
    }

    host.count = 0;
    editor->rateSyncKnob_->setValue(8 * ZemviaModDelaySyncVerticalSlider::stepInterval,
                                    juce::sendNotificationSync);
    EXPECT_EQ(host.count.load(), 1);
    EXPECT_EQ(parameter(kRateSync).getCurrentValueAsText(), "1/4");
    editor->rateSyncKnob_->setValue(0.0, juce::dontSendNotification);
    editor->rateSyncKnob_->setValue(8 * ZemviaModDelaySyncVerticalSlider::stepInterval,
                                    juce::sendNotificationSync);
    EXPECT_EQ(host.count.load(), 1);
}

TEST_F(EditorTest, HostAutomationMovesTheControlsWithinOneRefreshWithoutWritingBack)
{
    auto editor = openEditor();
    HostNotifications host(processor);

    // Automation arrives on a thread of the host's.
    std::thread automation(
        [this]
        {
            parameter(kDepth).setValueNotifyingHost(0.125f);
            parameter(kMix).setValueNotifyingHost(0.875f);
            parameter(kRateSync).setValueNotifyingHost(5.0f / 18.0f);
            parameter(kOnBypass).setValueNotifyingHost(0.0f);
            parameter(kSyncOn).setValueNotifyingHost(1.0f);
        });
    automation.join();
    const int notifiedByAutomation = host.count.load();

    editor->timerCallback();
    EXPECT_NEAR(editor->depthKnob_->getValue(), 0.125, 1.0e-5);
    EXPECT_NEAR(editor->mixKnob_->getValue(), 0.875, 1.0e-5);
    EXPECT_EQ(editor->rateSyncKnob_->getTextFromValue(editor->rateSyncKnob_->getValue()), "1/2");
    EXPECT_FALSE(editor->onSwitch_->getToggleState());
    EXPECT_TRUE(editor->rateSyncKnob_->isVisible());
    EXPECT_FALSE(editor->rateKnob_->isVisible());
    EXPECT_EQ(host.count.load(), notifiedByAutomation);
    EXPECT_FALSE(processor.controlsNeedUpdate_.load());
}

TEST_F(EditorTest, SyncShowsOneRateSliderFromTheStartAndSwapsThemWithinOneRefresh)
{
    for (const bool synced : {false, true})
    {
        parameter(kSyncOn).setValueNotifyingHost(synced ? 1.0f : 0.0f);
        auto editor = openEditor();
        EXPECT_EQ(editor->rateSyncKnob_->isVisible(), synced);
        EXPECT_EQ(editor->rateKnob_->isVisible(), !synced);

        parameter(kSyncOn).setValueNotifyingHost(synced ? 0.0f : 1.0f);
        EXPECT_EQ(editor->rateSyncKnob_->isVisible(), synced) << "swapped before the refresh";
        editor->timerCallback();
        EXPECT_EQ(editor->rateSyncKnob_->isVisible(), !synced);
        EXPECT_EQ(editor->rateKnob_->isVisible(), synced);
    }
}

TEST_F(EditorTest, TheFootswitchReactsOnlyToItsUpperLeftPart)
{
    auto editor = openEditor();
    editor->setVisible(true);    // as in its window
    editor->setSize(1060, 1300); // scale 2: one editor pixel per artwork pixel
    struct Case
    {
        int x, y; // relative to the footswitch's top-left corner, in artwork pixels
        bool hits;
    };
    for (const auto& c : {Case{0, 0, true}, Case{55, 90, true}, Case{110, 178, true}, Case{111, 10, false},
                          Case{10, 179, false}, Case{200, 220, false}})
    {
        const auto* under = editor->getComponentAt(476 + c.x, 944 + c.y);
        EXPECT_EQ(under == editor->onSwitch_.get(), c.hits) << c.x << ", " << c.y;
    }
}

TEST_F(EditorTest, TheFootswitchSwitchesTheEffect)
{
    auto editor = openEditor();
    HostNotifications host(processor);
    const bool wasOn = editor->onSwitch_->getToggleState();
    ASSERT_EQ(wasOn, parameter(kOnBypass).getValue() >= 0.5f);
    // A click flips the switch, then runs its handler.
    editor->onSwitch_->setToggleState(!wasOn, juce::dontSendNotification);
    editor->onSwitch_->onClick();
    EXPECT_EQ(parameter(kOnBypass).getValue() >= 0.5f, !wasOn);
    EXPECT_EQ(host.count.load(), 1);
}

TEST_F(EditorTest, TheRefreshShowsTheChannelAndPresetTheHostSwitchedTo)
{
    const auto presets = FondrelCavindelAudioProcessor::getUserPresetFolder();
    ASSERT_TRUE(presets.createDirectory().wasOk());
    for (const char* name : {"Black Hole.zcvdp", "Gentle Swirl.zcvdp"})
        ASSERT_TRUE(juce::File(CAVINDEL_SOURCE_DIR)
                        .getChildFile("resources/presets")
                        .getChildFile(name)
                        .copyFileTo(presets.getChildFile(name)));
    auto editor = openEditor();
    auto& top = *editor->topPanel_;
    const auto shownPreset = [&top]
    {
        for (auto* child : top.presetList_->getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*>(child))
                return box->getText();
        return juce::String();
    };
    EXPECT_EQ(shownPreset(), "Black Hole");
    EXPECT_TRUE(top.page_->channelButtons_[0]->getToggleState());

    // The host (or a program change) makes channel B live, whose preset is another one.
    const int program = processor.getCurrentProgram();
    processor.setPresetPath(program, 1, "Gentle Swirl.zcvdp");
    processor.selectActiveChannel(1);
    editor->timerCallback();
    // Channel B still holds the default preset's values: the list marks its preset modified.
    EXPECT_EQ(shownPreset(), "Gentle Swirl*");
    EXPECT_TRUE(top.page_->channelButtons_[1]->getToggleState());
    EXPECT_FALSE(top.page_->channelButtons_[0]->getToggleState());
    EXPECT_TRUE(top.page_->copyButton_->getToggleState()); // the arrow points from B to A
    EXPECT_FALSE(processor.presetNameNeedsUpdate_.load());
    EXPECT_FALSE(processor.presetListNeedsUpdate_.load());
}

// The editor's refresh comes at its own pace and may fall between a press on an arrow and the
// load: on a busy machine a press on Previous right after Next still lands on the first preset.
TEST_F(EditorTest, PreviousRightAfterNextLandsBackThoughTheRefreshFallsBetweenPressAndLoad)
{
    const auto presets = FondrelCavindelAudioProcessor::getUserPresetFolder();
    const auto withMix = [&](const char* name, const juce::String& mixText)
    {
        return presettest::writePreset(processor, presets.getChildFile(name),
                                       [&](juce::XmlElement& document)
                                       { presettest::setValueText(document, "mix", mixText); });
    };
    const auto b = withMix("B.zcvdp", "0.20000");
    withMix("D.zcvdp", "0.40000");
    processor.setPresetPath(processor.getCurrentProgram(), 0, "B.zcvdp");
    auto editor = openEditor();
    auto& list = *editor->topPanel_->presetList_;
    // The refresh runs only where the test calls it.
    editor->stopTimer();
    editor->timerCallback();

    list.getNextButton().triggerClick();
    ASSERT_TRUE(testwait::runMessagesPostedSoFar());
    ASSERT_NEAR(parameter(kMix).getValue(), 0.4f, 1e-6f);
    // The load of D asked for a refresh; it runs after the press and before anything the press
    // leaves for later.
    ASSERT_TRUE(processor.presetListNeedsUpdate_.load());
    list.getPreviousButton().triggerClick();
    juce::MessageManager::callAsync([&editor] { editor->timerCallback(); });
    ASSERT_TRUE(testwait::runMessagesPostedSoFar());
    editor->timerCallback();

    EXPECT_EQ(list.getComboBox().getText(), "B");
    EXPECT_NEAR(parameter(kMix).getValue(), 0.2f, 1e-6f);
    EXPECT_EQ(processor.getPresetPath(processor.getCurrentProgram(), 0), b.getFullPathName());
}

TEST_F(EditorTest, TheLookOfTheLastEditorOpenedIsTheDefaultUntilItCloses)
{
    auto* const frameworkDefault = &juce::LookAndFeel::getDefaultLookAndFeel();
    auto first = openEditor();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &first->lnfTopPopup_);
    EXPECT_EQ(&first->getLookAndFeel(), &first->lnfTopPopup_);

    // A second instance of the plug-in with its own editor.
    FondrelCavindelAudioProcessor otherProcessor{PluginEntryPoints::createEditor};
    auto second = std::unique_ptr<Editor>(dynamic_cast<Editor*>(otherProcessor.createEditorIfNeeded()));
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &second->lnfTopPopup_);

    // Closing the newer one hands the default back to the one still open.
    second.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &first->lnfTopPopup_);
    first.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), frameworkDefault);

    // Closed in the order they opened: the one still open keeps its look as the default.
    first = openEditor();
    second = std::unique_ptr<Editor>(dynamic_cast<Editor*>(otherProcessor.createEditorIfNeeded()));
    first.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &second->lnfTopPopup_);
    second.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), frameworkDefault);
}

TEST_F(EditorTest, ClosingWritesTheSettingsAndInstallsTheFactoryPresetsOnce)
{
    const auto factory = roots.sharedData().getChildFile("Zemvia/Default Presets/FondrelCavindel/Ver.1.0.0");
    ASSERT_TRUE(factory.createDirectory().wasOk());
    ASSERT_TRUE(factory.getChildFile("Black Hole.zcvdp").replaceWithText("<preset/>"));

    openEditor().reset();
    const auto values = Zemvia::SettingsFile().read();
    EXPECT_TRUE(values.v100Copied);
    EXPECT_EQ(values.defaultWidth, 530);
    EXPECT_EQ(values.defaultHeight, 650);
    EXPECT_TRUE(
        FondrelCavindelAudioProcessor::getUserPresetFolder().getChildFile("Black Hole.zcvdp").existsAsFile());
}
} // namespace
