#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Animation
{
// Scrolls a list of text lines upward through the component, one pixel per tick, without end:
// once the block's bottom edge has passed the top edge it enters again from the bottom edge.
class ScrollingString : public juce::Component, public juce::Timer
{
public:
    // The list is the caller's: it must outlive the component and stay unchanged.
    explicit ScrollingString(const juce::StringArray& lines);
    ~ScrollingString() override;

    // The text height is 16 pixels times the scale. Nothing is drawn before the first call.
    void setScale(float scale);
    // Takes effect with the next setScale.
    void setFont(const juce::Font& font);

    void paint(juce::Graphics& g) override;
    void resized() override {}
    void timerCallback() override;

    // y of the top of the text block, from the component's top edge.
    int getTextOffset() const { return offset_; }

private:
    const juce::StringArray* lines_;
    juce::Font font_;
    float scale_ = 1.0f;
    int offset_ = 0;
    int blockHeight_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScrollingString)
};
} // namespace Zemvia::Animation
