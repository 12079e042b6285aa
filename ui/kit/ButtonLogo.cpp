/*
 * Builds a fitted drawable button that uses the same logo drawing in both image slots.
 */
#include "ui/kit/ButtonLogo.h"

#include "ui/kit/ImageButtonDrawings.h"

namespace Zemvia::Button
{
Logo::Logo()
    : juce::DrawableButton({}, ImageFitted)
{
    ImageButtonDrawings::setImages(*this, ImageButtonDrawings::logo(), ImageButtonDrawings::logo());
}
} // namespace Zemvia::Button
