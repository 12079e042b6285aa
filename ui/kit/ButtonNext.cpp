/*
 * Builds a fitted drawable button that uses the narrowing right-triangle drawing in both image
 * slots.
 */
#include "ui/kit/ButtonNext.h"

#include "ui/kit/ImageButtonDrawings.h"

namespace Zemvia::Button
{
Next::Next()
    : juce::DrawableButton({}, ImageFitted)
{
    ImageButtonDrawings::setImages(*this, ImageButtonDrawings::rightTriangleNarrowDown(),
                                   ImageButtonDrawings::rightTriangleNarrowDown());
}
} // namespace Zemvia::Button
