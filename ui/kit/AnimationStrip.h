#pragma once

#include "ui/kit/ShellLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Animation
{
// A vertical film strip played forward to its last frame, held there for some seconds, played
// backward and started again. Frame 0 is the strip's cover and is never shown: playback runs
// between frame 1 and the last frame. A click opens the web address, when there is one.
class Strip : public juce::Component, public juce::Timer
{
public:
    // Frames of frameHeight pixels stacked vertically, frame 0 at the top; a strip with fewer
    // than two whole frames has nothing to play and draws nothing.
    Strip(const juce::Image& image, const int& frameHeight);
    ~Strip() override;

    void setHoldSeconds(const int& seconds);
    void setUrl(const juce::String& url);
    void setUrl(const char* utf8Url);
    // Opens the address on a click; the desktop's browser unless a test puts its own in place.
    void setLauncher(ShellLauncher launcher);

    void timerCallback() override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

private:
    void advance();
    void stepBackward();

    juce::Image image_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int frameCount_ = 0;
    int framesPerSecond_ = 24;
    int currentFrame_ = 1;
    int holdTicks_ = 0;
    bool returning_ = false;
    int holdSeconds_ = 9;
    juce::String url_;
    ShellLauncher launcher_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Strip)
};
} // namespace Zemvia::Animation
