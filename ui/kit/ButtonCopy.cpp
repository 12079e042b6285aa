/*
 * Builds a fitted drawable button with a right triangle as its first image and a left triangle as
 * its second.
 */
#include "ui/kit/ButtonCopy.h"

#include "ui/kit/ImageButtonDrawings.h"

namespace Zemvia::Button
{
Copy::Copy()
    : juce::DrawableButton({}, ImageFitted)
{
    ImageButtonDrawings::setImages(*this, ImageButtonDrawings::rightTriangle(),
                                   ImageButtonDrawings::leftTriangle());
}
} // namespace Zemvia::Button
