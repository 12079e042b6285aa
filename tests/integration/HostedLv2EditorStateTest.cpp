// The built LV2 bundle with its editor open in a host's window on a private X server, worked with
// the real pointer: every kind of edit the user makes there (a slider's drag, a switch, a preset
// loaded, the A/B switch, a copy between the channels) reaches the host as state:StateChanged in
// the plug-in's output events, which is how an LV2 host such as Ardour learns that its session
// must be saved. The framework's LV2 hosting reads those events in its processBlock and reports
// them as a change of the plug-in's state.
#include "BundleHost.h"
#include "EditorAtScaleOne.h"
#include "HostedEditorClosing.h"
#include "ScratchHome.h"
#include "common/WaitFor.h"
#include "common/XInput.h"
#include "ui/XvfbDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <stdlib.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float presetMix = 0.1f;

// Counts the changes of the hosted plug-in's state the host hears of (on the audio thread).
class StateChangeListener : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++changes;
    }

    std::atomic<int> changes{0};
};

// Where the editor at scale 1 puts the controls used here, in its own coordinates: read from an
// editor of this program's own, built by the same code as the plug-in's.
struct ControlPlaces
{
    juce::Rectangle<int> depth, footswitch, nextPreset, channelB, copy;

    static ControlPlaces ofEditorAtScaleOne()
    {
        const EditorAtScaleOne editor;
        const auto place = [&editor](juce::Component& c) { return editor.placeOf(c); };
        auto& top = *editor->topPanel_;
        return {place(*editor->depthKnob_), place(*editor->onSwitch_),
                place(top.presetList_->getNextButton()), place(*top.page_->channelButtons_[1]),
                place(*top.page_->copyButton_)};
    }
};

// A preset of the user's with a mix that differs from the default, the only one in their folder.
void writeUserPreset()
{
    FondrelCavindelAudioProcessor processor;
    BundleHost::parameterNamed(processor, "mix")->setValueNotifyingHost(presetMix);
    const auto folder = FondrelCavindelAudioProcessor::getUserPresetFolder();
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(processor.createPatchXml(true).writeTo(
        folder.getChildFile(juce::String("Quiet.") + FondrelCavindelAudioProcessor::presetExtension)));
}

class HostedLv2EditorStateOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
        ASSERT_TRUE(pointer_.isReady()) << "no XTEST on the test's X server";
        // The plug-in in this process finds its files below HOME.
        ASSERT_TRUE(home_.isReady());
        ::setenv("HOME", home_.folder().getFullPathName().toRawUTF8(), 1);
        writeUserPreset();
        places_ = ControlPlaces::ofEditorAtScaleOne();

        host_ = std::make_unique<BundleHost>(BundleFormat::lv2);
        ASSERT_TRUE(host_->found());
        juce::String error;
        instance_ = host_->create(sampleRate, blockSize, error);
        ASSERT_NE(instance_, nullptr) << error;
        instance_->prepareToPlay(sampleRate, blockSize);
        instance_->addListener(&listener_);

        editor_.reset(instance_->createEditorIfNeeded());
        ASSERT_NE(editor_, nullptr);
        editor_->setTopLeftPosition(20, 20);
        editor_->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        editor_->setVisible(true);
        ASSERT_TRUE(waitFor([this] { return editor_->getWidth() == 530 && editor_->getHeight() == 650; }))
            << editor_->getBounds().toString();
        ASSERT_TRUE(editorTakesThePointer()) << "the editor never took the pointer";
    }

    void TearDown() override
    {
        pointer_.moveTo(0, 0);
        closeHostedEditor(editor_);
        if (instance_ != nullptr)
        {
            instance_->removeListener(&listener_);
            instance_->releaseResources();
        }
        instance_.reset();
        testwait::runMessagesPostedSoFar();
    }

    // Runs the host's blocks (which read the plug-in's output events) until condition holds.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = testwait::limitMs)
    {
        return testwait::waitFor(
            [&]
            {
                processBlock();
                return condition();
            },
            timeoutMs);
    }

    void processBlock()
    {
        juce::AudioBuffer<float> buffer(instance_->getTotalNumOutputChannels(), blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        instance_->processBlock(buffer, midi);
    }

    // Whether the host hears that the plug-in's state changed after the user's action.
    bool stateChangeHeardAfter(const std::function<void()>& userAction)
    {
        const int before = listener_.changes.load();
        userAction();
        return waitFor([&] { return listener_.changes.load() > before; });
    }

    juce::Point<int> onScreen(juce::Rectangle<int> place, float fx, float fy) const
    {
        return editor_->getScreenPosition() +
               juce::Point<int>(place.getX() + juce::roundToInt(fx * static_cast<float>(place.getWidth())),
                                place.getY() + juce::roundToInt(fy * static_cast<float>(place.getHeight())));
    }

    void click(juce::Rectangle<int> place, float fx = 0.5f, float fy = 0.5f)
    {
        const auto at = onScreen(place, fx, fy);
        pointer_.moveTo(at.x, at.y);
        pointer_.press();
        pointer_.release();
    }

    // Pressed at one height of a control, moved in steps to another, released there.
    void drag(juce::Rectangle<int> place, float fromY, float toY)
    {
        const auto from = onScreen(place, 0.5f, fromY);
        const auto to = onScreen(place, 0.5f, toY);
        pointer_.moveTo(from.x, from.y);
        pointer_.press();
        constexpr int steps = 6;
        for (int step = 1; step <= steps; ++step)
        {
            const auto at = from + (to - from) * step / steps;
            pointer_.moveTo(at.x, at.y);
        }
        pointer_.release();
    }

    // The plug-in's window inside the host's can miss the first press after it opens (in Ardour
    // too): the footswitch is pressed until the host hears its new value, and the test starts
    // from there.
    bool editorTakesThePointer()
    {
        const float before = hostValue("onBypass");
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            click(places_.footswitch, 0.25f, 0.25f);
            if (waitFor([&] { return hostValue("onBypass") != before; }, 1000))
                return true;
        }
        return false;
    }

    float hostValue(const juce::String& name) const
    {
        return BundleHost::parameterNamed(*instance_, name)->getValue();
    }

    XInput pointer_;
    ScratchHome home_;
    ControlPlaces places_;
    StateChangeListener listener_;
    std::unique_ptr<BundleHost> host_;
    std::unique_ptr<juce::AudioPluginInstance> instance_;
    std::unique_ptr<juce::AudioProcessorEditor> editor_;
};
} // namespace

TEST_F(HostedLv2EditorStateOnScreen, EveryEditInTheEditorTellsTheHostTheStateChanged)
{
    // A slider dragged upwards.
    const float depthBefore = hostValue("depth");
    EXPECT_TRUE(stateChangeHeardAfter([this] { drag(places_.depth, 0.7f, 0.3f); }))
        << "after a drag of depth";
    EXPECT_TRUE(waitFor([&] { return hostValue("depth") != depthBefore; }));

    // The footswitch.
    const float onBefore = hostValue("onBypass");
    EXPECT_TRUE(stateChangeHeardAfter([this] { click(places_.footswitch, 0.25f, 0.25f); }))
        << "after the footswitch";
    EXPECT_TRUE(waitFor([&] { return hostValue("onBypass") != onBefore; }));

    // The next preset: the user's only one.
    EXPECT_TRUE(stateChangeHeardAfter([this] { click(places_.nextPreset); })) << "after a preset load";
    EXPECT_TRUE(waitFor([&] { return std::abs(hostValue("mix") - presetMix) < 1.0e-4f; }))
        << hostValue("mix");

    // The A/B switch to B, and a copy from B to A; neither is a move of a parameter the host knows
    // of by itself.
    EXPECT_TRUE(stateChangeHeardAfter([this] { click(places_.channelB); })) << "after the switch to B";
    EXPECT_TRUE(stateChangeHeardAfter([this] { click(places_.copy); })) << "after the copy";
}
