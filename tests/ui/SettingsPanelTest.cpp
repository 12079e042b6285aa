// The settings panel as a user meets it: four switches that light their underline when on and
// report their new state to whoever binds them, the width knob with its percentage popup and its
// double-click reset, all placed in the panel's 530 x 31 space and scaled by the editor.
#include "PaintedPixels.h"
#include "PanelTestEditor.h"
#include "WidgetTestSupport.h"
#include "common/ScratchFolderRoots.h"

#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/panels/PanelSettingsCavindelSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Panel =
    Zemvia::Fondrel::Panel::Settings::CavindelSetting<FondrelCavindelAudioProcessor, PanelTestEditor>;
using Toggle = Zemvia::Control::Toggle<FondrelCavindelAudioProcessor>;
using Rect = juce::Rectangle<int>;

// The underline's colour on a switch that is off, compared with PaintedPixels::near.
const juce::Colour underlineOff{0xff525252};

class SettingsPanel : public ::testing::Test
{
protected:
    // Sizing the panel to its own size has it lay out its children before any test reads their
    // bounds.
    SettingsPanel() { panel.setBounds(0, 0, Panel::panelWidth, Panel::panelHeight); }

    struct ToggleCase
    {
        const char* text;
        // A reference to the panel's own member, so checks see whatever toggle the panel holds.
        std::unique_ptr<Toggle>& toggle;
        Rect bounds;
    };

    std::vector<ToggleCase> toggles()
    {
        return {{"SYNC", panel.syncToggle_, {10, 2, 60, 30}},
                {"CROSSOVER SHIFT", panel.crossoverShiftToggle_, {70, 2, 120, 30}},
                {"REVERSE", panel.reverseToggle_, {235, 2, 60, 30}},
                {"STEREO", panel.stereoToggle_, {460, 2, 60, 30}}};
    }

    // The colour of the underline's middle, in the coordinates of image (painted at scale).
    static juce::Colour underlineColour(const juce::Image& image, Rect toggleBounds, int scale)
    {
        // For the toggle at {10, 2, 60, 30} painted at scale 2: x = (10 + 30) * 2 = 80 and y = (2
        // + 21) * 2 = 46.
        const int x = (toggleBounds.getX() + toggleBounds.getWidth() / 2) * scale;
        const int y = (toggleBounds.getY() + 21) * scale; // the underline's second row
        return image.getPixelAt(x, y);
    }

    // Declared first, so it is built before the processor, editor and panel and outlives them.
    ScratchFolderRoots folders;
    FondrelCavindelAudioProcessor processor;
    PanelTestEditor editor{processor};
    // Declared after the processor and editor it takes, so both exist when it is built.
    Panel panel{processor, editor};
};

TEST_F(SettingsPanel, ShowsItsControlsWhereTheyBelong)
{
    EXPECT_EQ(panel.getComponentID(), "FXSETTINGS");
    for (auto& c : toggles())
    {
        SCOPED_TRACE(c.text);
        ASSERT_NE(c.toggle, nullptr);
        EXPECT_EQ(c.toggle->button_->getButtonText(), c.text);
        EXPECT_TRUE(c.toggle->isVisible());
        EXPECT_EQ(c.toggle->getBounds(), c.bounds);
        // Each button fills its toggle from the toggle's origin.
        EXPECT_EQ(c.toggle->button_->getBounds(), Rect(0, 0, c.bounds.getWidth(), c.bounds.getHeight()));
    }
    EXPECT_EQ(panel.widthLabel_->getText(), "WIDTH");
    EXPECT_EQ(panel.widthLabel_->getBounds(), Rect(375, 5, 50, 20));
    EXPECT_EQ(panel.widthKnob_->getBounds(), Rect(425, 1, 30, 30));
}

TEST_F(SettingsPanel, ScalesWithTheEditor)
{
    for (const int scale : {1, 2})
    {
        SCOPED_TRACE(scale);
        // A parent sized to the scaled panel; the panel is transformed, not resized, so its own
        // bounds stay 530 x 31.
        juce::Component editorArea;
        editorArea.setSize(Panel::panelWidth * scale, Panel::panelHeight * scale);
        editorArea.addAndMakeVisible(panel);
        panel.setTransform(juce::AffineTransform::scale(static_cast<float>(scale)));

        for (auto& c : toggles())
            EXPECT_EQ(editorArea.getLocalArea(c.toggle.get(), c.toggle->getLocalBounds()), c.bounds * scale)
                << c.text;
        EXPECT_EQ(editorArea.getLocalArea(panel.widthKnob_.get(), panel.widthKnob_->getLocalBounds()),
                  Rect(425, 1, 30, 30) * scale);

        // What the user sees: the half-dark band and the dark underlines where the layout puts them.
        panel.syncToggle_->button_->setToggleState(true, juce::dontSendNotification);
        const auto image = PaintedPixels::paint(editorArea);
        // x 5 lies left of the first toggle, which starts at 10, so this pixel shows the panel's
        // background.
        EXPECT_TRUE(PaintedPixels::near(image.getPixelAt(5 * scale, 15 * scale), juce::Colour(0x80000000)));
        EXPECT_TRUE(
            PaintedPixels::near(underlineColour(image, {10, 2, 60, 30}, scale), Zemvia::paletteOrange));
        EXPECT_TRUE(PaintedPixels::near(underlineColour(image, {460, 2, 60, 30}, scale), underlineOff));
        // State restored and the panel detached, so the next scale starts alike and the panel is
        // no parent's child once editorArea leaves scope.
        panel.syncToggle_->button_->setToggleState(false, juce::dontSendNotification);
        editorArea.removeChildComponent(&panel);
    }
}

TEST_F(SettingsPanel, ClickFlipsTheSwitchBeforeItsHandlerRuns)
{
    for (auto& c : toggles())
    {
        SCOPED_TRACE(c.text);
        auto& button = *c.toggle->button_;
        std::vector<bool> seen;
        // Records the state the handler sees; {true, false} below proves the state flips before
        // the handler runs.
        button.onClick = [&] { seen.push_back(button.getToggleState()); };

        const auto centre = button.getLocalBounds().getCentre().toFloat();
        widgettest::click(button, centre);
        EXPECT_TRUE(PaintedPixels::near(underlineColour(PaintedPixels::paint(panel), c.bounds, 1),
                                        Zemvia::paletteOrange));
        widgettest::click(button, centre);
        EXPECT_TRUE(
            PaintedPixels::near(underlineColour(PaintedPixels::paint(panel), c.bounds, 1), underlineOff));

        EXPECT_EQ(seen, (std::vector<bool>{true, false}));
        // The handler captures this round's locals, so it is cleared before they go.
        button.onClick = nullptr;
    }
}

TEST_F(SettingsPanel, RefreshingASwitchCallsNoHandler)
{
    int clicks = 0;
    panel.stereoToggle_->button_->onClick = [&] { ++clicks; };
    // dontSendNotification: the underline repaints orange, yet the handler is not called.
    panel.stereoToggle_->button_->setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(PaintedPixels::near(underlineColour(PaintedPixels::paint(panel), {460, 2, 60, 30}, 1),
                                    Zemvia::paletteOrange));
}

TEST_F(SettingsPanel, WidthKnobShowsPercentAndResetsToTheCentre)
{
    auto& knob = *panel.widthKnob_;
    EXPECT_EQ(knob.getMinimum(), 0.0);
    EXPECT_EQ(knob.getMaximum(), 1.0);

    struct TextCase
    {
        double value;
        const char* text;
    };
    // The pairs pin the rounding: 0.125 gives 12% while 0.135 gives 14%, so a half percent does
    // not always round up.
    for (const auto& c : {TextCase{0.5, "50%"}, TextCase{0.0, "0%"}, TextCase{1.0, "100%"},
                          TextCase{0.333, "33%"}, TextCase{0.125, "12%"}, TextCase{0.135, "14%"}})
        EXPECT_EQ(knob.getTextFromValue(c.value), c.text) << c.value;

    std::vector<double> values;
    knob.onValueChange = [&] { values.push_back(knob.getValue()); };
    // Set without notification, so the only value recorded is the reset's.
    knob.setValue(0.2, juce::dontSendNotification);
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    // A click count of 2 makes this a double-click, which must set the centre value once.
    knob.mouseDoubleClick(widgettest::mouseEvent(
        knob, centre, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), centre, 2));
    ASSERT_EQ(values.size(), 1u);
    // The knob's steps of 0.001 are single-precision values.
    EXPECT_NEAR(values[0], 0.5, 1.0e-6);
}

TEST_F(SettingsPanel, TextSitsBetweenTheMarginsAboveTheUnderline)
{
    // Away from the mouse the text is grey whatever the state; only the underline shows it.
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on);
        panel.syncToggle_->button_->setToggleState(on, juce::dontSendNotification);
        // The toggle painted alone, in its own 60 x 30 coordinates.
        const auto image = PaintedPixels::paint(*panel.syncToggle_);
        int textPixels = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (PaintedPixels::near(image.getPixelAt(x, y), Zemvia::paletteGrey))
                {
                    ++textPixels;
                    // Rows 8 to 19 only: every grey text pixel stays clear of the top and of the
                    // underline below.
                    EXPECT_TRUE(y >= 8 && y < 20) << x << ", " << y;
                }
        // More than ten, so a toggle that paints no text at all fails.
        EXPECT_GT(textPixels, 10);
    }
}
} // namespace
