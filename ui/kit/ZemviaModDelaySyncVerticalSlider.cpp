#include "ui/kit/ZemviaModDelaySyncVerticalSlider.h"

#include "engine/SyncDivisionTable.h"

ZemviaModDelaySyncVerticalSlider::ZemviaModDelaySyncVerticalSlider(const juce::String& componentName)
    : ZemviaVerticalSlider(componentName)
{
    setRange(0.0, 1.0, stepInterval);
}

juce::String ZemviaModDelaySyncVerticalSlider::getTextFromValue(double value)
{
    const int index = juce::roundToInt(value * SyncDivisionTable::maxIndex);
    return SyncDivisionTable::labelForIndex(index);
}
