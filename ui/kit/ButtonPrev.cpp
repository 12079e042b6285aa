/*
 * Builds a fitted drawable button that uses the same left-triangle drawing in both image slots.
 */
#include "ui/kit/ButtonPrev.h"

#include "ui/kit/ImageButtonDrawings.h"

namespace Zemvia::Button
{
Prev::Prev()
    : juce::DrawableButton({}, ImageFitted)
{
    ImageButtonDrawings::setImages(*this, ImageButtonDrawings::leftTriangle(),
                                   ImageButtonDrawings::leftTriangle());
}
} // namespace Zemvia::Button
