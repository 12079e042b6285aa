/*
 * Each 24 Hz tick moves the frame index one step forward from frame 1 to the last frame. It then
 * waits holdSeconds_ × 24 ticks and steps back one frame per tick to frame 1. paint copies the
 * current frame's rows onto the whole component.
 */
#include "ui/kit/AnimationStrip.h"

namespace Zemvia::Animation
{
namespace
{
constexpr int firstShownFrame = 1;

// A frame height of 0 (or less) holds no frame at all.
int countFrames(const juce::Image& image, int frameHeight)
{
    // A 100 × 500 image with 100-pixel frames gives 5 frames; a partial frame at the bottom is
    // dropped by the integer division.
    return frameHeight > 0 ? image.getHeight() / frameHeight : 0;
}
} // namespace

Strip::Strip(const juce::Image& image, const int& frameHeight)
    : image_(image)
    , frameWidth_(image.getWidth())
    , frameHeight_(frameHeight)
    , frameCount_(countFrames(image, frameHeight))
{
    startTimerHz(framesPerSecond_);
}

Strip::~Strip()
{
    stopTimer();
}

void Strip::setHoldSeconds(const int& seconds)
{
    holdSeconds_ = seconds;
}

void Strip::setUrl(const juce::String& url)
{
    url_ = url;
}

void Strip::setUrl(const char* utf8Url)
{
    url_ = juce::String::fromUTF8(utf8Url);
}

void Strip::setLauncher(ShellLauncher launcher)
{
    launcher_ = std::move(launcher);
}

void Strip::timerCallback()
{
    advance();
    // The clock runs on while hidden; only the drawing waits until the strip is on screen.
    if (isShowing())
        repaint();
}

void Strip::advance()
{
    if (frameCount_ <= firstShownFrame)
        return;

    const int lastFrame = frameCount_ - 1;
    if (!returning_)
    {
        ++currentFrame_;
        holdTicks_ = 0;
        if (currentFrame_ >= lastFrame)
        {
            currentFrame_ = lastFrame;
            returning_ = true;
        }
        return;
    }

    const int holdLimit = holdSeconds_ * framesPerSecond_;
    // With 9 seconds the limit is 216 ticks. The count is clamped there, so each later tick steps
    // back a frame. A hold of 0 or less steps back on the first tick after the last frame is
    // reached.
    holdTicks_ = std::min(holdTicks_ + 1, std::max(holdLimit, 0));
    if (holdTicks_ >= holdLimit)
        stepBackward();
}

void Strip::stepBackward()
{
    --currentFrame_;
    if (currentFrame_ <= firstShownFrame)
    {
        currentFrame_ = firstShownFrame;
        returning_ = false;
    }
}

void Strip::paint(juce::Graphics& g)
{
    if (frameCount_ <= firstShownFrame)
        return;

    // Source rows begin at currentFrame_ × frameHeight_, stretched to the component's size.
    g.drawImage(image_, 0, 0, getWidth(), getHeight(), 0, currentFrame_ * frameHeight_, frameWidth_,
                frameHeight_, false);
}

void Strip::mouseDown(const juce::MouseEvent&)
{
    if (url_.isNotEmpty() && launcher_.openUrl)
        launcher_.openUrl(juce::URL(url_));
}
} // namespace Zemvia::Animation
