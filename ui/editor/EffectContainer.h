#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's artwork surface: the background picture drawn unscaled in the 1060 x 1300
// artwork space, and the parent of the footswitch, the sliders and their value popups. The
// editor scales it as a whole with a transform.
class EffectContainer : public juce::Component
{
public:
    explicit EffectContainer(juce::Image backgroundImage);

    void paint(juce::Graphics& g) override;

private:
    juce::Image backgroundImage_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EffectContainer)
};
