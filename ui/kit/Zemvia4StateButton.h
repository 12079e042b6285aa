#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An image button drawn from a film strip of four equal frames stacked vertically, frame 0 at
// the top. The frame shown follows the toggle state and the mouse state; this class's strip
// holds off, off with hover, on with hover, on. Subclasses change the frame rule.
class Zemvia4StateButton : public juce::Button
{
public:
    explicit Zemvia4StateButton(const juce::String& componentName);
    ~Zemvia4StateButton() override = default;

    // The strip; an invalid image keeps the frame size of the previous one.
    void setImage(juce::Image image);

    // Read from the strip itself: 0 without one.
    virtual int getFrameHeight();
    virtual int getFrameWidth();

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    // Draws one frame over the whole component; a disabled button (or one in a disabled
    // parent) at 40 % opacity.
    void drawFrame(juce::Graphics& g, int frameIndex);

private:
    static constexpr int framesInStrip = 4;

    juce::Image filmStrip_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Zemvia4StateButton)
};
