/*
 * Builds a fitted drawable button that uses the same three-bar drawing in both image slots.
 */
#include "ui/kit/ButtonHamburger.h"

#include "ui/kit/ImageButtonDrawings.h"

namespace Zemvia::Button
{
Hamburger::Hamburger()
    : juce::DrawableButton({}, ImageFitted)
{
    ImageButtonDrawings::setImages(*this, ImageButtonDrawings::threeBars(), ImageButtonDrawings::threeBars());
}
} // namespace Zemvia::Button
