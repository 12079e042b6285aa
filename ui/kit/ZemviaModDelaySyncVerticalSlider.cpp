#include "ui/kit/ZemviaModDelaySyncVerticalSlider.h"

ZemviaModDelaySyncVerticalSlider::ZemviaModDelaySyncVerticalSlider(const juce::String& componentName,
                                                                   juce::StringArray divisionNames)
    : ZemviaVerticalSlider(componentName)
    , divisionNames_(std::move(divisionNames))
{
    setRange(0.0, 1.0, stepInterval);
}

juce::String ZemviaModDelaySyncVerticalSlider::getTextFromValue(double value)
{
    const int index = juce::roundToInt(value * (divisionNames_.size() - 1));
    // The framework's string array gives an empty text for an index outside it.
    return divisionNames_[index];
}
