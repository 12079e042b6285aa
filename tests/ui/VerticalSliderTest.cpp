/*
 * These tests cover the editor's vertical slider: where its handle image is painted for a value,
 * which messages a drag or double-click sends, and that it ignores keyboard focus and arrow keys.
 * They also check how the sync variant snaps to nineteen steps and names each one. The painting
 * tests draw the slider into an image and read its pixels. The on-screen tests call the mouse
 * handlers directly and drain the message queue with runMessagesPostedSoFar before reading what
 * the MessageRecorder received.
 */
#include "WidgetTestSupport.h"
#include "common/WaitFor.h"

#include "engine/SyncDivisionTable.h"
#include "ui/kit/ZemviaModDelaySyncVerticalSlider.h"
#include "ui/kit/ZemviaVerticalSlider.h"

namespace
{
using widgettest::mouseEvent;

// An opaque colour that nothing else paints, so finding it at the handle's centre proves the
// handle image was drawn there.
const juce::Colour handleColour{0xff10c060};

// The names the editor gives the sync slider: the divisions of the host's choice parameter.
juce::StringArray divisionNames()
{
    // Labels are added in table order, so step i of the sync slider is named by division i.
    juce::StringArray names;
    for (const auto& division : SyncDivisionTable::divisions)
        names.add(division.label);
    return names;
}

juce::Image solidImage(int width, int height, juce::Colour colour)
{
    // The image starts fully transparent and is then filled opaque, so every pixel of the handle
    // has nonzero alpha.
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics(image).fillAll(colour);
    return image;
}

// The painted rows that hold the handle, as [first, last]; {-1, -1} when nothing was painted.
std::pair<int, int> paintedRows(const juce::Image& image)
{
    // Only column 0 is scanned; the handle image is painted over it in these tests.
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt(0, y).getAlpha() != 0)
        {
            first = first < 0 ? y : first;
            last = y;
        }
    return {first, last};
}

TEST(VerticalSliderPaint, HandleMovesWithTheValueAndNothingElseIsDrawn)
{
    // The top row is (1 - value) × (100 - 20). For example, 0.5 gives 40, and its 20 rows run from
    // 40 to 59.
    struct Case
    {
        double value;
        int top;
    };
    // 100-pixel slider, 20-pixel handle: value 1 at the top edge, value 0 on the bottom edge.
    for (const auto& c : {Case{0.0, 80}, Case{0.5, 40}, Case{1.0, 0}})
    {
        ZemviaVerticalSlider slider("rateKnob_");
        slider.setBounds(0, 0, 30, 100);
        // A 10×20 handle, so anything painted at x = 20 could not come from it.
        slider.setImage(solidImage(10, 20, handleColour));
        slider.setValue(c.value, juce::dontSendNotification);

        const auto image = PaintedPixels::paint(slider);
        EXPECT_EQ(paintedRows(image), std::make_pair(c.top, c.top + 19)) << "value " << c.value;
        EXPECT_EQ(image.getPixelAt(5, c.top + 10), handleColour);
        // No track, thumb or outline beside the handle, whatever the look-and-feel.
        EXPECT_EQ(image.getPixelAt(20, c.top + 10).getAlpha(), 0);
    }
}

TEST(VerticalSliderPaint, WithoutAHandleNothingIsDrawn)
{
    ZemviaVerticalSlider slider("rateKnob_");
    slider.setBounds(0, 0, 30, 100);
    slider.setImage(juce::Image());
    EXPECT_EQ(paintedRows(PaintedPixels::paint(slider)), std::make_pair(-1, -1));
}

TEST(VerticalSliderPaint, AnInvalidImageAfterAHandleKeepsNothingDrawn)
{
    ZemviaVerticalSlider slider("rateKnob_");
    slider.setBounds(0, 0, 30, 100);
    slider.setImage(solidImage(10, 20, handleColour));
    // Setting an invalid image must also drop the handle set before it.
    slider.setImage(juce::Image());
    EXPECT_EQ(paintedRows(PaintedPixels::paint(slider)), std::make_pair(-1, -1));
}

class VerticalSliderOnScreen : public widgettest::OnScreenTest
{
protected:
    VerticalSliderOnScreen() { slider.setBounds(0, 0, 30, 100); }

    // The point is the slider's middle column, at the height where the value sits, so a press
    // there lands on the handle.
    juce::Point<float> pointFor(double value) { return {15.0f, slider.getPositionOfValue(value)}; }

    ZemviaVerticalSlider slider{"rateKnob_"};
};

TEST_F(VerticalSliderOnScreen, OneMessageForEachCompletedChange)
{
    struct Case
    {
        double from;
        double to;
        juce::StringArray expected;
    };
    const Case cases[] = {
        {0.5, 0.6, {"ZemviaVerticalSlider paramName:rateKnob_ oldValue:0.50000 curValue:0.60000"}},
        {0.25, 0.0, {"ZemviaVerticalSlider paramName:rateKnob_ oldValue:0.25000 curValue:0.00000"}},
        // Pressed and released on the handle without moving: no change, no message.
        {0.5, 0.5, {}},
    };
    // Each case records with its own recorder, after the start value is set without notification,
    // so only the gesture's messages are counted.
    for (const auto& c : cases)
    {
        widgettest::MessageRecorder recorder(slider);
        slider.setValue(c.from, juce::dontSendNotification);
        const auto down = pointFor(c.from);
        const auto up = pointFor(c.to);
        const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);

        slider.mouseDown(mouseEvent(slider, down, left, down));
        // A drag is sent only when the value moves, and it carries the original press point. The
        // 0.5 to 0.5 case is a press and release alone.
        if (c.to != c.from)
            slider.mouseDrag(mouseEvent(slider, up, left, down, 1, true));
        // The messages travel through the message queue: once it has been worked through up to
        // here, whatever was sent has arrived.
        ASSERT_TRUE(testwait::runMessagesPostedSoFar());
        EXPECT_TRUE(recorder.messages.isEmpty()) << "nothing is sent before the mouse is released";

        // The release carries no buttons, and it reports a drag only when there was one.
        slider.mouseUp(mouseEvent(slider, up, {}, down, 1, c.to != c.from));
        ASSERT_TRUE(testwait::runMessagesPostedSoFar());
        EXPECT_EQ(recorder.messages, c.expected) << "from " << c.from << " to " << c.to;
        EXPECT_NEAR(slider.getValue(), c.to, 1e-9);
    }
}

TEST_F(VerticalSliderOnScreen, DoubleClickReportsTheReturnValueWhetherOrNotItResets)
{
    struct Case
    {
        bool resetEnabled;
        double value;
        juce::StringArray expected;
        double valueAfter;
    };
    // With the reset off, the message still reports 0.5, yet the value stays at 0.7.
    const Case cases[] = {
        {true, 0.7, {"ZemviaVerticalSlider paramName:rateKnob_ oldValue:0.70000 curValue:0.50000"}, 0.5},
        {false, 0.7, {"ZemviaVerticalSlider paramName:rateKnob_ oldValue:0.70000 curValue:0.50000"}, 0.7},
        // Already at the return value: nothing to report.
        {true, 0.5, {}, 0.5},
    };
    for (const auto& c : cases)
    {
        widgettest::MessageRecorder recorder(slider);
        slider.setDoubleClickReturnValue(c.resetEnabled, 0.5);
        slider.setValue(c.value, juce::dontSendNotification);
        const auto at = pointFor(c.value);
        const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);

        // A real double-click sends a press with a click count of 2 and then the double-click, so
        // both are sent here.
        slider.mouseDown(mouseEvent(slider, at, left, at, 2));
        slider.mouseDoubleClick(mouseEvent(slider, at, left, at, 2));
        ASSERT_TRUE(testwait::runMessagesPostedSoFar());
        EXPECT_EQ(recorder.messages, c.expected) << "reset " << c.resetEnabled << ", value " << c.value;
        EXPECT_NEAR(slider.getValue(), c.valueAfter, 1e-9);
        // The value before any reset is kept as the gesture's starting point.
        EXPECT_FLOAT_EQ(slider.getLastValue(), static_cast<float>(c.value));
        // The gesture is ended and the queue drained, so the next case starts with no press held
        // and nothing pending.
        slider.mouseUp(mouseEvent(slider, at, {}, at, 2));
        widgettest::pumpMessages();
    }
}

TEST_F(VerticalSliderOnScreen, ClicksGiveNoKeyboardFocusAndArrowKeysDoNotMoveIt)
{
    juce::Component window;
    window.setBounds(0, 0, 60, 120);
    window.addAndMakeVisible(slider);
    // The window is put on the desktop to get a peer, so clicks and keys pass through the real
    // event dispatch, not the slider's handlers directly.
    window.addToDesktop(0);
    window.setVisible(true);
    auto* peer = window.getPeer();
    ASSERT_NE(peer, nullptr);
    slider.setValue(0.5, juce::dontSendNotification);

    const auto at = pointFor(0.5);
    const auto time = juce::Time::currentTimeMillis();
    // A left-button press and a release 10 ms later, at the handle.
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at,
                           juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, time);
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, {}, 1.0f, 0.0f, time + 10);
    EXPECT_FALSE(slider.getWantsKeyboardFocus());
    EXPECT_FALSE(slider.hasKeyboardFocus(true));

    // If the slider took any of these keys, its value would move away from 0.5.
    for (const int key : {juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::pageUpKey})
        peer->handleKeyPress(juce::KeyPress(key));
    EXPECT_NEAR(slider.getValue(), 0.5, 1e-9);
    window.removeFromDesktop();
}

TEST(SyncVerticalSlider, NineteenStepsJustBelowOne)
{
    ZemviaModDelaySyncVerticalSlider slider("rateSyncKnob_", divisionNames());
    // The interval is just under 1/18 (0.0555...), so 18 steps reach 0.999999471..., which is
    // below 1.
    EXPECT_EQ(slider.getInterval(), 0.05555552616715431);

    juce::Array<double> legal;
    // 1001 evenly spaced values are snapped, and each distinct result is counted once.
    for (int i = 0; i <= 1000; ++i)
    {
        slider.setValue(i / 1000.0, juce::dontSendNotification);
        legal.addIfNotAlreadyThere(slider.getValue());
    }
    // Nineteen distinct results are steps 0 through 18.
    EXPECT_EQ(legal.size(), 19);
    slider.setValue(1.0, juce::dontSendNotification);
    EXPECT_DOUBLE_EQ(slider.getValue(), 18 * 0.05555552616715431);
    EXPECT_LT(slider.getValue(), 1.0);
}

TEST(SyncVerticalSlider, ShowsTheDivisionOfTheNearestStep)
{
    struct Case
    {
        double value;
        const char* text;
    };
    constexpr double step = 0.05555552616715431;
    // Step 0 names the first division and step 3 the fourth. 18 × step and 1.0 both name the last
    // division, while values outside 0 to 1 give an empty name.
    const Case cases[] = {
        {0.0, "8/1"}, {3 * step, "1/1"}, {18 * step, "1/32T"}, {1.0, "1/32T"}, {-0.1, ""}, {1.1, ""},
    };
    ZemviaModDelaySyncVerticalSlider slider("rateSyncKnob_", divisionNames());
    for (const auto& c : cases)
        EXPECT_EQ(slider.getTextFromValue(c.value), juce::String(c.text)) << "value " << c.value;

    // What the slider shows at its top and bottom.
    slider.setValue(1.0, juce::dontSendNotification);
    EXPECT_EQ(slider.getTextFromValue(slider.getValue()), "1/32T");
    slider.setValue(0.0, juce::dontSendNotification);
    EXPECT_EQ(slider.getTextFromValue(slider.getValue()), "8/1");
}
} // namespace
