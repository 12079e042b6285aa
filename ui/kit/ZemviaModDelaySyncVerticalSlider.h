#pragma once

#include "ui/kit/ZemviaVerticalSlider.h"

// The tempo-synced rate slider: nineteen steps, one per sync division, shown by the names it is
// given (in step order, from the bottom).
class ZemviaModDelaySyncVerticalSlider : public ZemviaVerticalSlider
{
public:
    // A single-precision value a little below 1/18: the steps are those of the host's choice
    // parameter, so the top step lies just below 1.0.
    static constexpr double stepInterval = 0.05555552616715431;

    ZemviaModDelaySyncVerticalSlider(const juce::String& componentName, juce::StringArray divisionNames);

    // The division name for the nearest step; empty outside the nineteen steps.
    juce::String getTextFromValue(double value) override;

private:
    juce::StringArray divisionNames_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZemviaModDelaySyncVerticalSlider)
};
