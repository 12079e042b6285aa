#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Button
{
// The maker's mark: grey outlines, warm facets under the mouse, grey facets when pressed.
class Logo : public juce::DrawableButton
{
public:
    Logo();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Logo)
};
} // namespace Zemvia::Button
