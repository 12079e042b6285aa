#pragma once

#include "ui/kit/LookAndFeel.h"

namespace Zemvia
{
// The kit slider's track and thumb, drawn by mode: gain fills from the left, pan from the
// middle (blue to the left, red to the right), balance in the two balance colours on either side
// of a larger thumb.
class SliderLookAndFeel : public LookAndFeel
{
public:
    enum Mode
    {
        gainMode = 0,
        panMode = 1,
        balanceMode = 2
    };

    void setMode(int mode) { mode_ = mode; }

    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;

private:
    void drawValueTrack(juce::Graphics& g, juce::Line<float> track, float sliderPos, float lineWidth,
                        juce::Slider& slider) const;

    int mode_ = gainMode;
};
} // namespace Zemvia
