/*
 * Mirrors the slider's visibility onto every label in the owner's array, which must outlive the
 * slider.
 */
#include "ui/kit/SliderVisible.h"

namespace Zemvia
{
SliderVisible::SliderVisible(juce::OwnedArray<juce::Label>& ownerLabels)
    : ownerLabels_(&ownerLabels)
{
}

void SliderVisible::visibilityChanged()
{
    for (auto* label : *ownerLabels_)
        label->setVisible(isVisible());
}
} // namespace Zemvia
