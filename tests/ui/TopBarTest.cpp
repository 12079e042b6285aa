// The top bar and its A/B page as a user meets them: where everything sits at scale 1 and 2,
// what the host hears when channel A or B is chosen, which way the copy goes, and what the list
// shows for each channel.
#include "PaintedPixels.h"
#include "PanelTestEditor.h"
#include "PresetPanelTestSupport.h"
#include "WidgetTestSupport.h"
#include "XvfbDisplay.h"
#include "common/WaitFor.h"

#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/panels/PanelTop.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>

namespace
{
using Processor = FondrelCavindelAudioProcessor;
using Top = Zemvia::Fondrel::Panel::Top<Processor, PanelTestEditor>;
using Rect = juce::Rectangle<int>;

// Each loop below runs over every host parameter. When a channel is chosen, the host is expected
// to hear exactly this many parameter changes.
constexpr int numParameters = Processor::numParameters;

// A value of its own for every channel and parameter; switches get 0 or 1.
float marker(int channel, int index)
{
    // A switch gets opposite values on the two channels, so every switch tells A from B. For
    // example, index 3 gives 1 on A and 0 on B.
    if (HostParameterTable::isSwitch(index))
        return static_cast<float>((index + channel) % 2);
    // A gets 3/18 and B gets 8/18. Both sit exactly on steps k/18 of the choice, so snapping to a
    // step leaves them unchanged.
    if (index == kRateSync) // a choice: one of its nineteen steps
        return static_cast<float>(3 + 5 * channel) / 18.0f;
    // A and B differ by 0.4 on every other parameter. For example, index 2 gives 0.11 on A and
    // 0.51 on B, so a host value shows which channel it came from.
    return 0.05f + 0.03f * static_cast<float>(index) + 0.4f * static_cast<float>(channel);
}

// Every test starts with both channels of slot 0 filled with their markers and channel A active.
class TopBar : public ::testing::Test
{
protected:
    TopBar()
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numParameters; ++i)
                processor->setSlotValue(0, channel, i, marker(channel, i));
        // A is chosen after both channels are written, so the checks of parameter() against
        // marker(0, i) hold before any click.
        processor->selectActiveChannel(0);
    }

    // The editor's top bar, as the editor builds it.
    Top& makeTop(TopBarOptions options = {})
    {
        // The bar is stored in the editor's own member, as the editor stores it. A later call
        // replaces it and destroys the earlier bar, which StartsShowingTheActiveChannel relies on
        // in each pass.
        editor.topPanel_ = std::make_unique<Top>(*processor, editor, options);
        // The bar sits at the origin at its own size, so the expected rectangles below are in the
        // bar's coordinates at scale 1.
        editor.topPanel_->setBounds(0, 0, Top::barWidth, Top::barHeight);
        return *editor.topPanel_;
    }

    juce::TextButton& channelButton(Top& top, int channel)
    {
        // Index 0 is the A button and index 1 is the B button.
        return *top.page_->channelButtons_[static_cast<size_t>(channel)];
    }

    void click(juce::Button& button)
    {
        // The press lands at the button's centre, so it hits the button whatever the button's
        // size.
        widgettest::click(button, button.getLocalBounds().getCentre().toFloat());
    }

    // This is the value the host sees. Comparing it with marker() tells which channel reached the
    // host.
    float parameter(int index) { return processor->getParameters()[index]->getValue(); }

    // Shows which channel the page lights and which way its arrow points: the lit letter is
    // white, the other one dimmed.
    void expectShown(Top& top, int channel)
    {
        EXPECT_EQ(channelButton(top, 0).getToggleState(), channel == 0);
        EXPECT_EQ(channelButton(top, 1).getToggleState(), channel == 1);
        // The copy button's toggle state is what turns its arrow. It is on only while B is lit.
        EXPECT_EQ(top.page_->copyButton_->getToggleState(), channel == 1);

        // The page is painted once. Then each channel button's area is searched for white letter
        // pixels and dimmed grey ones.
        const auto image = PaintedPixels::paint(*top.page_);
        for (const int button : {0, 1})
        {
            const auto area = channelButton(top, button).getBounds();
            const auto letterPixels = [&](juce::Colour colour)
            {
                return PaintedPixels::count(image.getClippedImage(area), [colour](juce::Colour c)
                                            { return PaintedPixels::near(c, colour); });
            };
            const bool lit = button == channel;
            EXPECT_EQ(letterPixels(juce::Colours::white) > 0, lit) << "button " << button;
            EXPECT_EQ(letterPixels(juce::Colour(0xff6e6d6d)) > 0, !lit) << "button " << button;
        }
    }

    // This member is declared first, so it is built before the processor and destroyed after it.
    // It gives the preset test a folder of its own through presetFolder().
    presettest::ScratchUser user;
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();
    // The editor holds the processor declared just above, so it is built after the processor and
    // destroyed before it.
    PanelTestEditor editor{*processor};
};

TEST_F(TopBar, LaysOutItsPartsAtScaleOneAndTwo)
{
    auto* top = &makeTop();
    EXPECT_EQ(top->getComponentID(), "TOP");

    // These are the expected rectangles at scale 1. The copy button sits in the 12 pixels between
    // A (403 to 433) and B (445 to 475).
    const struct
    {
        const char* name;
        juce::Component* component;
        Rect bounds;
    } parts[] = {
        {"logo", top->logoButton_.get(), {0, 0, 30, 30}},
        {"preset menu", top->presetMenu_.get(), {104, 4, 22, 22}},
        {"preset list", top->presetList_.get(), {130, 0, 277, 30}},
        {"page", top->page_.get(), {403, 0, 127, 30}},
        {"gear", top->gearButton_.get(), {500, 0, 30, 30}},
        {"A", &channelButton(*top, 0), {403, 0, 30, 30}},
        {"copy", top->page_->copyButton_.get(), {433, 0, 12, 30}},
        {"B", &channelButton(*top, 1), {445, 0, 30, 30}},
    };

    // The same bar is shown in an editor area sized for the scale and scaled by a transform. Each
    // part is then expected at its rectangle times the scale; at scale 2 the preset list is
    // expected at {260, 0, 554, 60}.
    for (const int scale : {1, 2})
    {
        SCOPED_TRACE(scale);
        juce::Component editorArea;
        editorArea.setSize(Top::barWidth * scale, 650 * scale);
        editorArea.addAndMakeVisible(*top);
        top->setTransform(juce::AffineTransform::scale(static_cast<float>(scale)));
        for (const auto& part : parts)
        {
            EXPECT_TRUE(part.component->isVisible()) << part.name;
            EXPECT_EQ(editorArea.getLocalArea(part.component, part.component->getLocalBounds()),
                      part.bounds * scale)
                << part.name;
        }

        // The bar is painted black from edge to edge, the empty stretch after the logo included.
        const auto image = PaintedPixels::paint(editorArea);
        // The point (60, 15) lies between the logo (x below 30) and the preset menu (x from 104),
        // where only the bar's own background is painted.
        EXPECT_EQ(image.getPixelAt(60 * scale, 15 * scale), Zemvia::paletteBlack);
        EXPECT_EQ(image.getPixelAt(529 * scale, 1 * scale), Zemvia::paletteBlack);
        // The bar is taken out again, so the next pass adds it to a fresh area.
        editorArea.removeChildComponent(top);
    }
}

TEST_F(TopBar, GearStaysHiddenWhenTheEditorAsksForNone)
{
    TopBarOptions options;
    options.showGear = false;
    auto* top = &makeTop(options);
    // The gear is still built and kept in the bar; only its visibility follows showGear.
    ASSERT_NE(top->gearButton_, nullptr);
    EXPECT_FALSE(top->gearButton_->isVisible());
    EXPECT_EQ(top->gearButton_->getParentComponent(), top);
}

TEST_F(TopBar, StartsShowingTheActiveChannel)
{
    for (const int active : {0, 1})
    {
        SCOPED_TRACE(active);
        processor->selectActiveChannel(active);
        // A new bar is built after each change of the active channel, so the check covers what the
        // bar reads when it is built.
        auto* top = &makeTop();
        EXPECT_EQ(channelButton(*top, active).getToggleState(), true);
        EXPECT_EQ(channelButton(*top, 1 - active).getToggleState(), false);
    }
}

TEST_F(TopBar, ChoosingAChannelSendsItsFourteenValuesToTheHost)
{
    // The processor is prepared at 48 kHz with 256-sample blocks before the bar is built.
    processor->prepareToPlay(48000.0, 256);
    auto* top = &makeTop();
    // B is chosen, then B again while it is already lit, then A.
    for (const int channel : {1, 1, 0})
    {
        SCOPED_TRACE(channel);
        // A fresh recorder in each pass counts only this pass's click.
        presettest::HostDisplayRecorder host(*processor);
        // Both flags are cleared here, so the checks after the click show that the click set them.
        processor->controlsNeedUpdate_ = false;
        processor->presetListNeedsUpdate_ = false;

        // Choosing the lit channel again applies it again, too.
        click(channelButton(*top, channel));

        // One change per parameter and a single display update are expected for each click.
        EXPECT_EQ(host.parameterChanges, numParameters);
        EXPECT_EQ(host.displayUpdates, 1);
        EXPECT_EQ(processor->getActiveChannel(0), channel);
        for (int i = 0; i < numParameters; ++i)
        {
            EXPECT_NEAR(parameter(i), marker(channel, i), 1.0e-6f) << i;
            // What is heard follows at once.
            EXPECT_NEAR(processor->getEffectModule().getParameter(i), marker(channel, i), 1.0e-6f) << i;
        }
        EXPECT_TRUE(processor->effectModuleSynced_);
        EXPECT_TRUE(processor->controlsNeedUpdate_);
        EXPECT_TRUE(processor->presetListNeedsUpdate_);
        expectShown(*top, channel);
    }
}

TEST_F(TopBar, ShowingAChannelChangesNothingInTheProcessor)
{
    auto* top = &makeTop();
    presettest::HostDisplayRecorder host(*processor);

    // Passing false only shows the channel on the page; nothing is applied to the processor or the
    // host.
    top->selectChannel(1, false);

    EXPECT_EQ(host.parameterChanges, 0);
    EXPECT_EQ(host.displayUpdates, 0);
    EXPECT_EQ(processor->getActiveChannel(0), 0);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR(parameter(i), marker(0, i), 1.0e-6f) << i;
    expectShown(*top, 1);
}

TEST_F(TopBar, AutomationArrivingBeforeASwitchStaysWithItsChannel)
{
    auto* top = &makeTop();
    // This test automates kMix.
    constexpr int automated = kMix;
    // A host automates channel A from its own thread just before the user chooses B.
    std::thread([this] { processor->getParameters()[automated]->setValueNotifyingHost(0.9f); }).join();

    click(channelButton(*top, 1));

    // The automated value is kept in A's slot and does not leak into B's.
    EXPECT_FLOAT_EQ(processor->getSlotValue(0, 0, automated), 0.9f);
    EXPECT_FLOAT_EQ(processor->getSlotValue(0, 1, automated), marker(1, automated));
    EXPECT_NEAR(parameter(automated), marker(1, automated), 1.0e-6f);
}

TEST_F(TopBar, CopyGoesFromTheActiveChannelToTheOther)
{
    auto* top = &makeTop();
    for (const int active : {0, 1})
    {
        SCOPED_TRACE(active);
        const int other = 1 - active;
        // Both channels are filled again in each pass, because the previous pass's copy left them
        // equal.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numParameters; ++i)
                processor->setSlotValue(0, channel, i, marker(channel, i));
        click(channelButton(*top, active));

        // The recorder is created after the channel click, so it counts only what the copy sends.
        presettest::HostDisplayRecorder host(*processor);
        click(*top->page_->copyButton_);

        for (int i = 0; i < numParameters; ++i)
        {
            EXPECT_EQ(processor->getSlotValue(0, other, i), processor->getSlotValue(0, active, i)) << i;
            EXPECT_NEAR(processor->getSlotValue(0, active, i), marker(active, i), 1.0e-6f) << i;
            EXPECT_NEAR(parameter(i), marker(active, i), 1.0e-6f) << i;
        }
        // Nothing that is heard changed: the host is not told anything.
        EXPECT_EQ(host.parameterChanges, 0);
        EXPECT_EQ(processor->getActiveChannel(0), active);
        expectShown(*top, active);
    }
}

TEST_F(TopBar, CopyTakesTheLatestAutomatedValue)
{
    auto* top = &makeTop();
    // Channel A is automated on another thread; the copy must then read the value now in effect,
    // not the stored marker.
    std::thread([this] { processor->getParameters()[kDepth]->setValueNotifyingHost(0.77f); }).join();

    click(*top->page_->copyButton_);

    EXPECT_FLOAT_EQ(processor->getSlotValue(0, 1, kDepth), 0.77f);
}

TEST_F(TopBar, EachChannelKeepsAndShowsItsOwnPreset)
{
    const auto folder = user.presetFolder();
    // Both presets are written from the same processor; only their names differ.
    presettest::writePreset(*processor, folder.getChildFile("Alpha.zcvdp"));
    presettest::writePreset(*processor, folder.getChildFile("Beta.zcvdp"));
    processor->setPresetPath(0, 0, "Alpha.zcvdp");
    processor->setPresetPath(0, 1, "Beta.zcvdp");
    auto* top = &makeTop();
    auto& shown = top->presetList_->getComboBox();
    EXPECT_EQ(shown.getText(), "Alpha");

    // The copy leaves each channel's preset path as it was.
    click(*top->page_->copyButton_);
    EXPECT_EQ(processor->getPresetPath(0, 0), "Alpha.zcvdp");
    EXPECT_EQ(processor->getPresetPath(0, 1), "Beta.zcvdp");

    click(channelButton(*top, 1));
    EXPECT_EQ(shown.getText(), "Beta");
    click(channelButton(*top, 0));
    EXPECT_EQ(shown.getText(), "Alpha");

    // A host program change is shown by the editor's refresh, without applying anything.
    processor->selectActiveChannel(1);
    top->selectChannel(processor->getActiveChannel(0), false);
    EXPECT_EQ(shown.getText(), "Beta");
    expectShown(*top, 1);
}

// The logo opens the About box for the editor, at the editor's scale.
class TopBarOnScreen : public TopBar
{
};

TEST_F(TopBarOnScreen, LogoOpensTheAboutBox)
{
    // The About box is a modal window, so the test needs a running display, and the editor must be
    // on the desktop before the click.
    ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning());
    editor.addToDesktop(0);
    editor.setVisible(true);
    // The scale is set before the bar is built.
    processor->guiScale_ = 1.5f;
    auto& top = makeTop();
    editor.addAndMakeVisible(top);

    click(*top.logoButton_);

    using AboutWindow = Zemvia::Fondrel::About::DialogWindow;
    AboutWindow* window = nullptr;
    // The box opens asynchronously, so the test polls until the currently modal component is an
    // About window.
    testwait::waitFor(
        [&]
        {
            window = dynamic_cast<AboutWindow*>(juce::Component::getCurrentlyModalComponent());
            return window != nullptr;
        });
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getContentComponent(), nullptr);
    // This is the content width the box gets when guiScale_ is 1.5.
    EXPECT_EQ(window->getContentComponent()->getWidth(), 690);
    // The box goes with the editor when the fixture ends.
}
} // namespace
