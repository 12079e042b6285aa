#pragma once

#include "ui/kit/LookAndFeel.h"

namespace Zemvia
{
// The look of the A/B page's channel buttons: text only, white for the lit channel, dimmed for
// the other and grey under the mouse.
class PageLookAndFeel : public Zemvia::LookAndFeel
{
public:
    PageLookAndFeel() = default;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PageLookAndFeel)
};
} // namespace Zemvia
