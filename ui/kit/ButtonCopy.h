#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Button
{
// A triangle from one channel to the other: right (A to B) when off, left (B to A) when on.
// The owner sets the toggle state to the active channel.
class Copy : public juce::DrawableButton
{
public:
    Copy();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Copy)
};
} // namespace Zemvia::Button
