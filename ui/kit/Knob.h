#pragma once

#include "ui/kit/KnobLookAndFeel.h"

namespace Zemvia
{
// A rotary control from 0 to 1 in steps of 0.001, dragged vertically and drawn by its own
// look-and-feel.
class Knob : public juce::Slider
{
public:
    using LookAndFeel = KnobLookAndFeel;

    Knob();
    ~Knob() override;

    void mouseDrag(const juce::MouseEvent& e) override;

    void setTicksReversed(bool reversed);

private:
    LookAndFeel lookAndFeel_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Knob)
};
} // namespace Zemvia
