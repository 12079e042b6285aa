// The built VST3 bundle's editor in a host's window on a private X server, worked with the real
// pointer: every kind of control tells the host of the user's edits inside change gestures
// (begin, the values, end), which hosts need for touch automation and undo, and the editor
// never sends back what the host automates.
#include "BundleHost.h"
#include "EditorAtScaleOne.h"
#include "HostedEditorClosing.h"
#include "ScratchHome.h"
#include "common/WaitFor.h"
#include "common/XInput.h"
#include "ui/XvfbDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <stdlib.h>
#include <vector>

namespace
{
void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

using testwait::waitFor;

// One change gesture as the host saw it: the values between its begin and its end.
struct Gesture
{
    juce::String parameter;
    std::vector<float> values;
};

// What the host hears from the hosted instance's parameters, in order of arrival.
class HostListener : public juce::AudioProcessorParameter::Listener
{
public:
    explicit HostListener(juce::AudioProcessor& instance)
        : parameters_(instance.getParameters())
    {
        for (auto* p : parameters_)
            p->addListener(this);
    }

    ~HostListener() override
    {
        for (auto* p : parameters_)
            p->removeListener(this);
    }

    void parameterValueChanged(int index, float value) override { add(index, juce::String(value, 5)); }

    void parameterGestureChanged(int index, bool starting) override
    {
        add(index, starting ? "begin" : "end");
    }

    // Everything heard so far, as "name: event" lines.
    juce::StringArray heard()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return heard_;
    }

    // The same, and forgotten.
    juce::StringArray take()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        auto heard = heard_;
        heard_.clear();
        return heard;
    }

    int endsHeard(const juce::String& name)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return countOf(name + ": end");
    }

    // The whole gestures in what was heard, or nothing when anything lies outside a gesture:
    // a value without a begin, a begin inside a gesture, or a gesture that never ends.
    static std::optional<std::vector<Gesture>> gesturesIn(const juce::StringArray& heard)
    {
        std::vector<Gesture> gestures;
        bool open = false;
        for (const auto& line : heard)
        {
            const auto name = line.upToFirstOccurrenceOf(": ", false, false);
            const auto event = line.fromFirstOccurrenceOf(": ", false, false);
            if (event == "begin")
            {
                if (open)
                    return std::nullopt;
                gestures.push_back({name, {}});
                open = true;
            }
            else if (!open || gestures.back().parameter != name)
                return std::nullopt;
            else if (event == "end")
                open = false;
            else
                gestures.back().values.push_back(event.getFloatValue());
        }
        if (open)
            return std::nullopt;
        return gestures;
    }

private:
    void add(int index, const juce::String& event)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        heard_.add(parameters_[index]->getName(128) + ": " + event);
    }

    int countOf(const juce::String& line) const
    {
        int n = 0;
        for (const auto& l : heard_)
            n += l == line ? 1 : 0;
        return n;
    }

    juce::Array<juce::AudioProcessorParameter*> parameters_;
    std::mutex mutex_;
    juce::StringArray heard_;
};

// Where the editor at scale 1 puts its controls, in its own coordinates: read from an editor
// of this program's own, built by the same code as the plug-in's.
struct ControlPlaces
{
    juce::Rectangle<int> rate, depth, level, mix, footswitch, gear, width, sync, stereo, reverse,
        crossoverShift;

    static ControlPlaces ofEditorAtScaleOne()
    {
        const EditorAtScaleOne editor;
        const auto place = [&editor](juce::Component& c) { return editor.placeOf(c); };
        auto& panel = *editor->settingsPanel_;
        return {place(*editor->rateKnob_),          place(*editor->depthKnob_),
                place(*editor->levelKnob_),         place(*editor->mixKnob_),
                place(*editor->onSwitch_),          place(*editor->topPanel_->gearButton_),
                place(*panel.widthKnob_),           place(*panel.syncToggle_),
                place(*panel.stereoToggle_),        place(*panel.reverseToggle_),
                place(*panel.crossoverShiftToggle_)};
    }
};

class HostedEditorGesturesOnScreen : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
        ASSERT_TRUE(pointer_.isReady()) << "no XTEST on the test's X server";
        // The plug-in in this process finds its files below HOME.
        ASSERT_TRUE(home_.isReady());
        ::setenv("HOME", home_.folder().getFullPathName().toRawUTF8(), 1);

        places_ = ControlPlaces::ofEditorAtScaleOne();

        host_ = std::make_unique<BundleHost>(BundleFormat::vst3);
        ASSERT_TRUE(host_->found());
        juce::String error;
        instance_ = host_->create(sampleRate, blockSize, error);
        ASSERT_NE(instance_, nullptr) << error;
        instance_->prepareToPlay(sampleRate, blockSize);

        editor_.reset(instance_->createEditorIfNeeded());
        ASSERT_NE(editor_, nullptr);
        editor_->setTopLeftPosition(20, 20);
        editor_->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        editor_->setVisible(true);
        ASSERT_TRUE(waitFor([this] { return editor_->getWidth() == 530 && editor_->getHeight() == 650; }))
            << editor_->getBounds().toString();
        listener_ = std::make_unique<HostListener>(*instance_);
    }

    void TearDown() override
    {
        pointer_.moveTo(0, 0);
        listener_.reset();
        closeHostedEditor(editor_);
        if (instance_ != nullptr)
            instance_->releaseResources();
        instance_.reset();
        pump(50);
    }

    // A point of a control, as fractions of its width and height, on the screen.
    juce::Point<int> onScreen(juce::Rectangle<int> place, float fx, float fy) const
    {
        return editor_->getScreenPosition() +
               juce::Point<int>(place.getX() + juce::roundToInt(fx * static_cast<float>(place.getWidth())),
                                place.getY() + juce::roundToInt(fy * static_cast<float>(place.getHeight())));
    }

    void moveTo(juce::Point<int> at) { pointer_.moveTo(at.x, at.y); }

    void click(juce::Point<int> at, int clicks = 1)
    {
        moveTo(at);
        for (int i = 0; i < clicks; ++i)
        {
            pointer_.press();
            pointer_.release();
        }
    }

    // Pressed at one point, moved in steps to another, released there.
    void drag(juce::Point<int> from, juce::Point<int> to)
    {
        moveTo(from);
        pointer_.press();
        constexpr int steps = 6;
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (to - from) * i / steps);
        pointer_.release();
    }

    // Waits for `ends` gestures of the parameter to end, then returns everything the host heard
    // since the last call.
    juce::StringArray heardOnceEnded(const juce::String& name, int ends = 1)
    {
        EXPECT_TRUE(waitFor([&] { return listener_->endsHeard(name) >= ends; }))
            << name << " heard: " << listener_->heard().joinIntoString(", ");
        return listener_->take();
    }

    float hostValue(const juce::String& name) const
    {
        return BundleHost::parameterNamed(*instance_, name)->getValue();
    }

    XInput pointer_;
    ScratchHome home_;
    ControlPlaces places_;
    std::unique_ptr<BundleHost> host_;
    std::unique_ptr<juce::AudioPluginInstance> instance_;
    std::unique_ptr<juce::AudioProcessorEditor> editor_;
    std::unique_ptr<HostListener> listener_;
};

// Expects nothing but whole gestures of the one parameter, `count` of them when count is given.
std::vector<Gesture> expectGesturesOf(const juce::String& name, const juce::StringArray& heard,
                                      int count = -1)
{
    const auto gestures = HostListener::gesturesIn(heard);
    const auto what = name + " heard: " + heard.joinIntoString(", ");
    EXPECT_TRUE(gestures.has_value()) << what;
    if (!gestures.has_value())
        return {};
    for (const auto& g : *gestures)
        EXPECT_EQ(g.parameter, name) << what;
    if (count >= 0)
    {
        EXPECT_EQ(static_cast<int>(gestures->size()), count) << what;
    }
    return *gestures;
}
} // namespace

TEST_F(HostedEditorGesturesOnScreen, EveryControlBracketsItsEditsAndTheRefreshSendsNothingBack)
{
    // A slider dragged down to up: one gesture, the values inside it.
    for (const auto& [name, place] :
         {std::pair<juce::String, juce::Rectangle<int>>{"depth", places_.depth}, {"rate", places_.rate}})
    {
        drag(onScreen(place, 0.5f, 0.7f), onScreen(place, 0.5f, 0.3f));
        const auto gestures = expectGesturesOf(name, heardOnceEnded(name), 1);
        if (!gestures.empty())
        {
            EXPECT_GE(gestures[0].values.size(), 2u) << name;
        }
    }

    // A wheel step: one gesture with its one value.
    moveTo(onScreen(places_.level, 0.5f, 0.5f));
    const float levelBefore = hostValue("level");
    pointer_.scrollUp();
    auto gestures = expectGesturesOf("level", heardOnceEnded("level"), 1);
    if (!gestures.empty())
    {
        EXPECT_EQ(gestures[0].values.size(), 1u);
    }
    EXPECT_GT(hostValue("level"), levelBefore);

    // A double-click: each click is a gesture (the first one puts the slider where it was
    // pressed), and the reset to 0.5 that follows is one more.
    click(onScreen(places_.mix, 0.5f, 0.15f), 2);
    gestures = expectGesturesOf("mix", heardOnceEnded("mix", 3), 3);
    if (gestures.size() == 3)
    {
        ASSERT_EQ(gestures[2].values.size(), 1u);
        EXPECT_NEAR(gestures[2].values[0], 0.5f, 1.0e-5f);
        EXPECT_NEAR(gestures[0].values.at(0), 0.85f, 0.1f) << "the first click moved the slider there";
    }
    EXPECT_NEAR(hostValue("mix"), 0.5f, 1.0e-5f);

    // The footswitch: begin, the new state, end.
    ASSERT_EQ(hostValue("onBypass"), 1.0f);
    click(onScreen(places_.footswitch, 0.25f, 0.25f));
    gestures = expectGesturesOf("onBypass", heardOnceEnded("onBypass"), 1);
    if (!gestures.empty())
    {
        EXPECT_EQ(gestures[0].values, std::vector<float>{0.0f});
    }

    // The gear shows the settings panel (no parameter); then its switches, each begin, on, end.
    click(onScreen(places_.gear, 0.5f, 0.5f));
    struct Toggle
    {
        const char* parameter;
        juce::Rectangle<int> place;
    };
    for (const auto& t : {Toggle{"stereoOn", places_.stereo}, Toggle{"reverseOn", places_.reverse},
                          Toggle{"crossoverShiftOn", places_.crossoverShift}, Toggle{"syncOn", places_.sync}})
    {
        click(onScreen(t.place, 0.5f, 0.5f));
        gestures = expectGesturesOf(t.parameter, heardOnceEnded(t.parameter), 1);
        if (!gestures.empty())
        {
            EXPECT_EQ(gestures[0].values, std::vector<float>{1.0f}) << t.parameter;
        }
    }

    // Synced, the rate's place holds the division slider from the editor's next refresh on:
    // dragged until the drag reaches it (before that it moves the free rate, in gestures too).
    bool reachedDivisions = false;
    for (int attempt = 0; attempt < 20 && !reachedDivisions; ++attempt)
    {
        drag(onScreen(places_.rate, 0.5f, attempt % 2 == 0 ? 0.9f : 0.2f),
             onScreen(places_.rate, 0.5f, attempt % 2 == 0 ? 0.2f : 0.9f));
        ASSERT_TRUE(
            waitFor([this] { return listener_->endsHeard("rate") + listener_->endsHeard("rateSync") > 0; }));
        const auto heard = listener_->take();
        const auto whole = HostListener::gesturesIn(heard);
        ASSERT_TRUE(whole.has_value()) << heard.joinIntoString(", ");
        ASSERT_EQ(whole->size(), 1u) << heard.joinIntoString(", ");
        reachedDivisions = whole->front().parameter == "rateSync";
        if (reachedDivisions)
        {
            EXPECT_GE(whole->front().values.size(), 2u) << heard.joinIntoString(", ");
        }
    }
    EXPECT_TRUE(reachedDivisions);

    // The width knob dragged upwards, then reset by a double-click.
    drag(onScreen(places_.width, 0.5f, 0.5f), onScreen(places_.width, 0.5f, 0.5f) - juce::Point<int>(0, 30));
    gestures = expectGesturesOf("width", heardOnceEnded("width"), 1);
    if (!gestures.empty())
    {
        EXPECT_GE(gestures[0].values.size(), 2u);
    }
    EXPECT_GT(hostValue("width"), 0.55f);
    // Away from where the drag began, which would make the first click a double-click.
    click(onScreen(places_.width, 0.5f, 0.15f), 2);
    gestures = expectGesturesOf("width", heardOnceEnded("width", 3), 3);
    if (gestures.size() == 3)
    {
        EXPECT_EQ(gestures[2].values, std::vector<float>{0.5f});
    }

    // What the host automates reaches the controls at the editor's refresh, which tells the
    // host nothing back.
    for (const char* name : {"depth", "width", "stereoOn", "onBypass", "rateSync"})
        BundleHost::parameterNamed(*instance_, name)->setValue(0.25f);
    pump(500);
    EXPECT_EQ(listener_->take(), juce::StringArray()) << "sent back to the host";
    // The depth slider stands where the host put it: a wheel step goes on from there.
    moveTo(onScreen(places_.depth, 0.5f, 0.5f));
    pointer_.scrollUp();
    gestures = expectGesturesOf("depth", heardOnceEnded("depth"), 1);
    if (!gestures.empty())
    {
        ASSERT_EQ(gestures[0].values.size(), 1u);
        EXPECT_GT(gestures[0].values[0], 0.25f);
        EXPECT_LT(gestures[0].values[0], 0.3f);
    }
}
