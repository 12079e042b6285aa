#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One of the editor's main controls: a vertical slider drawn as nothing but a handle image that
// moves up and down with the value (any track belongs to the artwork behind it). Each completed
// user change is also broadcast as a text message that names the parameter and both values.
class ZemviaVerticalSlider : public juce::Slider, public juce::ActionBroadcaster
{
public:
    // The name is the parameter name that the change messages carry.
    explicit ZemviaVerticalSlider(const juce::String& componentName);
    ~ZemviaVerticalSlider() override = default;

    // The handle; its size is taken when the image is valid (an invalid one keeps the old size).
    void setImage(juce::Image image);
    // An optional second image that the slider keeps but does not draw.
    void setSecondImage(juce::Image image);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    virtual void rememberCurrentValue();
    virtual void setLastValue(float value);
    virtual float getLastValue();

private:
    void broadcastChange(double oldValue, double newValue);

    // The value at the start of the current gesture, in the precision the messages compare.
    float lastValue_ = 0.0f;
    juce::Image handleImage_;
    juce::Image secondImage_;
    int imageHeight_ = 0;
    int imageWidth_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZemviaVerticalSlider)
};
