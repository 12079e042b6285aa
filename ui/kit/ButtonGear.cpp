/*
 * Builds a fitted drawable button that uses the same gear drawing in both image slots.
 */
#include "ui/kit/ButtonGear.h"

#include "ui/kit/ImageButtonDrawings.h"

namespace Zemvia::Button
{
Gear::Gear()
    : juce::DrawableButton({}, ImageFitted)
{
    ImageButtonDrawings::setImages(*this, ImageButtonDrawings::gear(), ImageButtonDrawings::gear());
}
} // namespace Zemvia::Button
