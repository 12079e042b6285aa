#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia
{
// The kit slider's slider proper: its labels are shown and hidden with it.
class SliderVisible : public juce::Slider
{
public:
    explicit SliderVisible(juce::OwnedArray<juce::Label>& ownerLabels);

    void visibilityChanged() override;

private:
    juce::OwnedArray<juce::Label>* ownerLabels_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SliderVisible)
};
} // namespace Zemvia
