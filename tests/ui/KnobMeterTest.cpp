/*
 * Checks the kit knob and meter by painting them into images and sampling pixels at computed
 * positions. The knob tests cover body radius and tick brightness against size and value, and the
 * value's step and range. A fixture puts the knob in a real desktop window to test hover and drag
 * highlighting and the knob's text box. The meter tests map each bar's path onto the painted area
 * with a centred placement, then check which bars are lit at a given level and the colour order of
 * the bars.
 */
#include "WidgetTestSupport.h"

#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/kit/Knob.h"
#include "ui/kit/Meter.h"

#include <cmath>

namespace
{
// Equal colours, give or take the renderer's rounding of translucent pixels.
bool sameColour(juce::Colour a, juce::Colour b)
{
    return std::abs(a.getRed() - b.getRed()) <= 3 && std::abs(a.getGreen() - b.getGreen()) <= 3 &&
           std::abs(a.getBlue() - b.getBlue()) <= 3;
}

// The most opaque pixel whose centre lies between two distances from a point: a ring fully
// covered somewhere shows its own alpha there.
juce::Colour mostOpaqueInRing(const juce::Image& image, juce::Point<float> centre, float inner, float outer)
{
    // Starts fully transparent, so any pixel in the ring with some alpha replaces it. If the ring
    // holds no pixels, transparent black comes back.
    juce::Colour best(0x00000000);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Distance is measured to the pixel centre, hence the + 0.5, so the ring bounds pick
            // pixels evenly around the circle.
            const float d =
                centre.getDistanceFrom({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            const auto pixel = image.getPixelAt(x, y);
            if (d >= inner && d <= outer && pixel.getAlpha() > best.getAlpha())
                best = pixel;
        }
    return best;
}

TEST(Knob, BodyRadiusAndTickBrightnessFollowSizeAndValue)
{
    struct Case
    {
        int width, height;
        double value;
        bool reversed;
        int radius;
        float tickAlpha;
    };
    // The expected radius is 24 in a 60 x 60 box and 14 in a 61 x 40 box, 6 pixels inside half the
    // smaller side in both cases. The brightest tick's alpha runs from 0.333 at one end to 1 at
    // the other, with 0.5 giving the midpoint 0.6665. Reversing the ticks swaps the ends.
    const Case cases[] = {
        {60, 60, 0.0, false, 24, 0.333f}, {60, 60, 1.0, false, 24, 1.0f},  {60, 60, 0.5, false, 24, 0.6665f},
        {60, 60, 0.0, true, 24, 1.0f},    {60, 60, 1.0, true, 24, 0.333f}, {61, 40, 0.0, false, 14, 0.333f},
    };
    for (const auto& c : cases)
    {
        Zemvia::Knob knob;
        knob.setBounds(0, 0, c.width, c.height);
        knob.setTicksReversed(c.reversed);
        knob.setValue(c.value, juce::dontSendNotification);
        const auto image = PaintedPixels::paint(knob);
        const juce::Point<float> centre(c.width * 0.5f, c.height * 0.5f);
        // Straight down, where there is no tick and the pointer never comes.
        const int bottom = static_cast<int>(centre.y) + c.radius;
        // For the 61-pixel width, centre.x is 30.5 and the cast picks column 30.
        const int column = static_cast<int>(centre.x);
        const auto where = juce::String(c.width) + " x " + juce::String(c.height) + ", value " +
                           juce::String(c.value) + (c.reversed ? ", reversed" : "");

        // The body fills its radius and ends there; the ticks sit 4 pixels further out.
        EXPECT_EQ(image.getPixelAt(column, bottom - 2), Zemvia::paletteGrey) << where;
        // The grey sample sits 2 pixels inside the edge to avoid the antialiased rim. The
        // transparent sample sits 1 pixel past the edge, so together they pin the radius.
        EXPECT_EQ(image.getPixelAt(column, bottom + 1).getAlpha(), 0) << where;
        // Searching between radius + 3 and radius + 5 brackets ticks 4 pixels out. The most opaque
        // pixel there is one a tick fully covers, so its alpha is the tick's own.
        const auto tick = mostOpaqueInRing(image, centre, c.radius + 3.0f, c.radius + 5.0f);
        EXPECT_NEAR(tick.getAlpha(), c.tickAlpha * 255.0f, 2.0f) << where;
        // Only the tick alpha changes with the value; the colour stays grey, compared loosely to
        // allow for rounding of translucent pixels.
        EXPECT_PRED2(sameColour, tick, Zemvia::paletteGrey) << where;
    }
}

TEST(Knob, StepsByAThousandthBetweenZeroAndOne)
{
    Zemvia::Knob knob;
    // The expected value is 0.001 rounded to float and then widened to double, so comparing with
    // the double 0.001 would fail.
    EXPECT_EQ(knob.getInterval(), 0.0010000000474974513);
    struct Case
    {
        double set, shown;
    };
    // Values snap to the nearest thousandth (0.0004 to 0, 0.1236 to 0.124) and clamp into 0 to 1.
    for (const auto& c : {Case{0.0004, 0.0}, Case{0.1236, 0.124}, Case{-1.0, 0.0}, Case{2.0, 1.0}})
    {
        knob.setValue(c.set, juce::dontSendNotification);
        EXPECT_NEAR(knob.getValue(), c.shown, 1e-6) << c.set;
    }
}

// A fixture placing a 60 x 60 knob at the top left of a 200 x 100 window on the desktop, so mouse
// events pass through a real peer and the knob tracks hover state.
class KnobOnScreen : public widgettest::OnScreenTest
{
protected:
    KnobOnScreen()
    {
        window.setBounds(0, 0, 200, 100);
        knob.setBounds(0, 0, 60, 60);
        window.addAndMakeVisible(knob);
        // addToDesktop gives the window the peer that mouse() injects events through. The
        // destructor removes the window from the desktop again.
        window.addToDesktop(0);
        window.setVisible(true);
    }

    ~KnobOnScreen() override { window.removeFromDesktop(); }

    // The framework asks the X server where the pointer is, so the pointer is moved there too.
    void mouse(juce::Point<float> at, bool pressed)
    {
        juce::Desktop::setMousePosition(window.localPointToGlobal(at).roundToInt());
        // Each event gets a time 100 ms after the one before, so the injected events stay in
        // increasing order.
        time_ += 100;
        // Events enter at the peer in window coordinates, the way the system delivers them, with
        // the left button held only when pressed is true.
        window.getPeer()->handleMouseEvent(
            juce::MouseInputSource::InputSourceType::mouse, at,
            pressed ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(), 1.0f,
            0.0f, time_);
    }

    // Samples (30, 50), 20 pixels straight below the centre, inside the 24-pixel body.
    juce::Colour body() { return PaintedPixels::paint(knob).getPixelAt(30, 50); }

    juce::Component window;
    Zemvia::Knob knob;

private:
    // Starts at the current clock, so the injected event times count up from now.
    juce::int64 time_ = juce::Time::currentTimeMillis();
};

TEST_F(KnobOnScreen, BodyLightsWhileHoveredOrDragged)
{
    const juce::Point<float> onKnob{30.0f, 30.0f}, besideKnob{150.0f, 20.0f};
    struct Step
    {
        const char* what;
        juce::Point<float> at;
        bool pressed;
        juce::Colour body;
    };
    // Order matters. Once a press starts on the knob, the body stays lit while dragged off it and
    // turns grey only on release away from the knob.
    const Step steps[] = {
        {"away", besideKnob, false, Zemvia::paletteGrey},
        {"hovering", onKnob, false, juce::Colours::white},
        {"left again", besideKnob, false, Zemvia::paletteGrey},
        {"pressed", onKnob, true, juce::Colours::white},
        {"dragged", onKnob + juce::Point<float>(0.0f, -10.0f), true, juce::Colours::white},
        {"dragged off the knob", besideKnob, true, juce::Colours::white},
        {"released off the knob", besideKnob, false, Zemvia::paletteGrey},
    };
    for (const auto& step : steps)
    {
        mouse(step.at, step.pressed);
        EXPECT_EQ(body(), step.body) << step.what;
    }
    // The drag of 10 pixels upward from the centre is expected to raise the value above 0.
    EXPECT_GT(knob.getValue(), 0.0) << "the drag moved the knob";
}

TEST_F(KnobOnScreen, ValueBoxLetsTheWheelPassAndTakesShortSignedNumbers)
{
    knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 50, 16);
    knob.setBounds(0, 0, 60, 80);
    knob.setValue(0.5, juce::dontSendNotification);
    const double before = knob.getValue();

    juce::Label* box = nullptr;
    // Finds the text box by its type among the knob's children, keeping the first match.
    for (auto* child : knob.getChildren())
        box = box != nullptr ? box : dynamic_cast<Zemvia::Knob::LookAndFeel::SliderLabelComp*>(child);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ(box->findColour(juce::Label::textColourId), knob.findColour(juce::Slider::textBoxTextColourId));

    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    // A wheel movement over the box must leave the value unchanged.
    box->mouseWheelMove(widgettest::mouseEvent(*box, {5.0f, 5.0f}, {}, {5.0f, 5.0f}), wheel);
    EXPECT_EQ(knob.getValue(), before);

    knob.setTextBoxIsEditable(true);
    box->showEditor();
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText({});
    // The editor drops the x and stops at six characters, so only -1.523 remains.
    editor->insertTextAtCaret("-1.5x23456789");
    EXPECT_EQ(editor->getText(), "-1.523");
    // Passing true discards the typed text as the editor closes.
    box->hideEditor(true);
}

// ---------------------------------------------------------------------------------------------
// Meter

TEST(Meter, LightsOneBarPerTenthFromTheLeft)
{
    struct Case
    {
        float level;
        int lit;
    };
    const auto area = juce::Rectangle<float>(4.0f, 7.0f, 108.0f, 46.0f); // 116 x 60 less the margins
    // The bounds of meterBarPaths[0] are the reference for the fit, and the same transform places
    // every bar's centre on screen.
    const auto toScreen = juce::RectanglePlacement(juce::RectanglePlacement::centred)
                              .getTransformToFit(Zemvia::meterBarPaths[0].getBounds(), area);
    // Bars light per whole tenth: 0.95 and 0.999 light only nine, and the tenth needs a level of
    // exactly 1.0.
    for (const auto& c : {Case{0.0f, 0}, Case{0.1f, 1}, Case{0.95f, 9}, Case{0.999f, 9}, Case{1.0f, 10}})
    {
        Zemvia::Meter meter;
        meter.setBounds(0, 0, 116, 60);
        meter.setLevel(c.level);
        const auto image = PaintedPixels::paint(meter);
        for (int bar = 1; bar <= 10; ++bar)
        {
            // The middle of each slanted bar.
            const auto middle =
                Zemvia::meterBarPaths[bar].getBounds().getCentre().transformedBy(toScreen).toInt();
            const auto pixel = image.getPixelAt(middle.x, middle.y);
            // A lit bar shows its own colour solid. An unlit bar is still drawn, faintly, at about
            // 0.08 alpha.
            if (bar <= c.lit)
                EXPECT_EQ(pixel, Zemvia::meterColours[bar]) << "level " << c.level << ", bar " << bar;
            else
                EXPECT_NEAR(pixel.getAlpha(), 0.08 * 255, 1.5) << "level " << c.level << ", bar " << bar;
        }
    }
}

TEST(Meter, LitBarsRunGreenYellowRed)
{
    // Bars 1 to 6 are green, 7 to 9 yellow and bar 10 red. meterColours is indexed from 1, like
    // the bars.
    const juce::Colour expected[] = {Zemvia::paletteGreen,  Zemvia::paletteGreen,  Zemvia::paletteGreen,
                                     Zemvia::paletteGreen,  Zemvia::paletteGreen,  Zemvia::paletteGreen,
                                     Zemvia::paletteYellow, Zemvia::paletteYellow, Zemvia::paletteYellow,
                                     Zemvia::paletteRed};
    for (int bar = 1; bar <= 10; ++bar)
        EXPECT_EQ(Zemvia::meterColours[bar], expected[bar - 1]) << bar;
}
} // namespace
