#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Zemvia
{
// A ten-bar level meter: the faint outline of all bars, with as many bars lit from the left as
// the level asks for (green, then yellow, then red).
class Meter : public juce::Component
{
public:
    Meter() = default;

    // level from 0 to 1; each tenth lights one more bar.
    void setLevel(const float& level);

    void paint(juce::Graphics& g) override;

private:
    int level_ = 0;
    std::unique_ptr<juce::Drawable> bars_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Meter)
};
} // namespace Zemvia
