#include "ui/kit/ZemviaVerticalSlider.h"

namespace
{
constexpr double valueInterval = 0.00001;
constexpr int messageDecimals = 5;

// NaN on either side counts as a change.
bool differs(float a, float b)
{
    return !(a == b);
}
} // namespace

ZemviaVerticalSlider::ZemviaVerticalSlider(const juce::String& componentName)
    : juce::Slider(componentName)
{
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    setRange(0.0, 1.0, valueInterval);
    setSliderStyle(juce::Slider::LinearVertical);
    // Arrow keys must never move a control that the mouse alone is meant to drive.
    setWantsKeyboardFocus(false);
}

void ZemviaVerticalSlider::setImage(juce::Image image)
{
    handleImage_ = std::move(image);
    if (handleImage_.isValid())
    {
        imageHeight_ = handleImage_.getHeight();
        imageWidth_ = handleImage_.getWidth();
    }
    repaint();
}

void ZemviaVerticalSlider::setSecondImage(juce::Image image)
{
    secondImage_ = std::move(image);
}

void ZemviaVerticalSlider::rememberCurrentValue()
{
    lastValue_ = static_cast<float>(getValue());
}

void ZemviaVerticalSlider::setLastValue(float value)
{
    lastValue_ = value;
}

float ZemviaVerticalSlider::getLastValue()
{
    return lastValue_;
}

void ZemviaVerticalSlider::mouseDown(const juce::MouseEvent& e)
{
    rememberCurrentValue();
    juce::Slider::mouseDown(e);
}

void ZemviaVerticalSlider::mouseUp(const juce::MouseEvent& e)
{
    const double currentValue = getValue();
    if (differs(lastValue_, static_cast<float>(currentValue)))
    {
        const double oldValue = lastValue_;
        lastValue_ = static_cast<float>(currentValue);
        broadcastChange(oldValue, currentValue);
    }
    juce::Slider::mouseUp(e);
}

void ZemviaVerticalSlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    // Reported whether or not the owner lets a double click reset the value; the value kept is
    // the one before any reset.
    const double returnValue = getDoubleClickReturnValue();
    if (differs(lastValue_, static_cast<float>(returnValue)))
    {
        const double oldValue = lastValue_;
        lastValue_ = static_cast<float>(getValue());
        broadcastChange(oldValue, returnValue);
    }
    juce::Slider::mouseDoubleClick(e);
}

void ZemviaVerticalSlider::paint(juce::Graphics& g)
{
    if (handleImage_.isNull())
        return;

    // Value 1 puts the handle at the top edge, value 0 its bottom edge on the bottom edge.
    const int y = juce::roundToInt((1.0 - getValue()) * (getHeight() - imageHeight_));
    g.drawImage(handleImage_, 0, y, imageWidth_, imageHeight_, 0, 0, imageWidth_, imageHeight_, false);
}

void ZemviaVerticalSlider::broadcastChange(double oldValue, double newValue)
{
    sendActionMessage("ZemviaVerticalSlider paramName:" + getName() +
                      " oldValue:" + juce::String(oldValue, messageDecimals) +
                      " curValue:" + juce::String(newValue, messageDecimals));
}
