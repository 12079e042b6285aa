/*
 * Lays the lines out as one block of rows, each as tall as the font, and moves the block's top up
 * one pixel per 12 Hz tick. setScale must run first to give the rows and the block a height.
 */
#include "ui/kit/AnimationScrollingString.h"

namespace Zemvia::Animation
{
namespace
{
constexpr int ticksPerSecond = 12;
constexpr float baseTextHeight = 16.0f;
} // namespace

ScrollingString::ScrollingString(const juce::StringArray& lines)
    : lines_(&lines)
{
    startTimerHz(ticksPerSecond);
}

ScrollingString::~ScrollingString()
{
    stopTimer();
}

void ScrollingString::setScale(float scale)
{
    scale_ = scale;
    font_.setHeight(baseTextHeight * scale_);
    // The block is as tall as all its rows: 5 lines at scale 2 give 5 × 32 = 160 pixels.
    blockHeight_ = juce::roundToInt(static_cast<float>(lines_->size()) * font_.getHeight());
}

void ScrollingString::setFont(const juce::Font& font)
{
    font_ = font;
}

void ScrollingString::paint(juce::Graphics& g)
{
    g.setFont(font_);
    g.setColour(juce::Colours::white.darker(0.1f));

    int y = offset_;
    int remaining = blockHeight_;
    for (const auto& line : *lines_)
    {
        const int h = std::min(remaining, static_cast<int>(font_.getHeight()));
        g.drawText(line, 0, y, getWidth(), h, juce::Justification::centred, true);
        y += h;
        remaining -= h;
    }
}

void ScrollingString::timerCallback()
{
    // Once offset_ reaches -blockHeight_, the block's bottom edge is at the top, so the block
    // restarts at the bottom edge.
    if (offset_ > -blockHeight_)
        --offset_;
    else
        offset_ = getHeight();

    // The clock runs on while hidden; only the drawing waits until the text is on screen.
    if (isShowing())
        repaint();
}
} // namespace Zemvia::Animation
