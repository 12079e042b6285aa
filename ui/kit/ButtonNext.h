#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Button
{
// A triangle pointing right: the next preset. Its pressed image is a pixel narrower, so the
// triangle seems to give under the finger.
class Next : public juce::DrawableButton
{
public:
    Next();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Next)
};
} // namespace Zemvia::Button
