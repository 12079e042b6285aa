/*
 * Draws the knob in three layers: tick arcs, then a filled round body, then a black pointer. It
 * also builds the editable value box in the kit's colours. Tick opacity follows the slider value
 * linearly, and the body colour follows hover and the dragging flag that Knob sets. The pointer
 * angle comes from the slider's position between its rotary start and end angles.
 */
#include "ui/kit/KnobLookAndFeel.h"

#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia
{
namespace
{
constexpr int tickCount = 10;
constexpr float tickSpacing = 0.5235988f;     // 30 degrees
constexpr float firstTickAngle = -2.3561945f; // -135 degrees, clockwise from twelve o'clock
// In radians: each tick arc spans twice this, centred on its own angle.
constexpr float tickHalfLength = 0.19896755f;
constexpr float tickGap = 4.0f;
constexpr float tickWidth = 2.5f;
constexpr float bodyInset = 6.0f;
constexpr float pointerWidth = 2.5f;
constexpr float dimTickAlpha = 0.333f;
constexpr float fullTickAlpha = 1.0f;
// The most characters the value editor accepts.
constexpr int maxTypedCharacters = 6;

bool isBar(const juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
}
} // namespace

void KnobLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                       juce::Slider& slider)
{
    // Leaves bodyInset pixels of the smaller half-size for the ticks; a 60 x 50 area gives 25 - 6
    // = 19. Integer halving drops odd pixels first.
    const float radius = static_cast<float>(std::min(width / 2, height / 2)) - bodyInset;
    const juce::Point<float> centre(static_cast<float>(x) + static_cast<float>(width) * 0.5f,
                                    static_cast<float>(y) + static_cast<float>(height) * 0.5f);
    // For example, with start -2.4 and end 2.4, a position of 0.5 gives angle 0, and the pointer
    // points straight up.
    const float pointerAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // The raw value is used as a 0..1 fraction, not sliderPos; the two only agree for Knob's 0 to
    // 1 range.
    g.setColour(paletteGrey.withAlpha(tickAlpha(static_cast<float>(slider.getValue()))));
    g.strokePath(createTicks(centre, radius), juce::PathStrokeType(tickWidth));

    // While dragging_ is set, the body stays lit even if the mouse has left the knob.
    const bool lit = dragging_ || slider.isMouseOver(false);
    g.setColour(lit ? juce::Colours::white : paletteGrey);
    g.fillEllipse(juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre(centre));

    juce::Path pointer;
    // A bar from the centre up to the rim, along negative y, so at rotation 0 it points to twelve
    // o'clock.
    pointer.addRectangle(-pointerWidth * 0.5f, -radius, pointerWidth, radius);
    g.setColour(juce::Colours::black);
    g.fillPath(pointer, juce::AffineTransform::rotation(pointerAngle).translated(centre));
}

juce::Path KnobLookAndFeel::createTicks(juce::Point<float> centre, float radius) const
{
    juce::Path ticks;
    const float tickRadius = radius + tickGap;
    // Tick i is centred at -135 + 30·i degrees, so the ten ticks run from -135 to +135. Each sits
    // tickGap pixels outside the body's edge.
    for (int i = 0; i < tickCount; ++i)
        ticks.addCentredArc(centre.x, centre.y, tickRadius, tickRadius,
                            static_cast<float>(i) * tickSpacing + firstTickAngle, -tickHalfLength,
                            tickHalfLength, true);
    return ticks;
}

float KnobLookAndFeel::tickAlpha(float value) const
{
    // Linear in value: unreversed, 0 gives 0.333 and 1 gives 1, and reversed swaps the ends. A
    // value of 0.5 gives about 0.667 either way.
    return ticksReversed_ ? fullTickAlpha + (dimTickAlpha - fullTickAlpha) * value
                          : dimTickAlpha + (fullTickAlpha - dimTickAlpha) * value;
}

juce::Label* KnobLookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    // Returned as a raw pointer; the Slider takes ownership of the label.
    auto* label = new SliderLabelComp();
    label->setJustificationType(juce::Justification::centred);
    label->setKeyboardType(juce::TextInputTarget::decimalKeyboard);

    const auto textColour = slider.findColour(juce::Slider::textBoxTextColourId);
    const auto background = slider.findColour(juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour(juce::Slider::textBoxOutlineColourId);
    label->setColour(juce::Label::textColourId, textColour);
    // Bar sliders draw their text over the bar, so the label background stays transparent and the
    // editor background is only 70% opaque.
    label->setColour(juce::Label::backgroundColourId,
                     isBar(slider) ? juce::Colours::transparentBlack : background);
    label->setColour(juce::Label::outlineColourId, outline);
    label->setColour(juce::TextEditor::textColourId, textColour);
    label->setColour(juce::TextEditor::backgroundColourId, background.withAlpha(isBar(slider) ? 0.7f : 1.0f));
    label->setColour(juce::TextEditor::outlineColourId, outline);
    label->setColour(juce::TextEditor::highlightColourId,
                     slider.findColour(juce::Slider::textBoxHighlightColourId));

    // Typed values are short signed numbers.
    label->onEditorShow = [label]
    {
        // Set when the editor appears, because getCurrentTextEditor returns an editor only while
        // editing.
        if (auto* editor = label->getCurrentTextEditor())
        {
            editor->setJustification(label->getJustificationType());
            editor->setInputRestrictions(maxTypedCharacters, signedNumberCharacters);
        }
    };
    return label;
}
} // namespace Zemvia
