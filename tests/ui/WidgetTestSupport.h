#pragma once

#include "PaintedPixels.h"
#include "XvfbDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <ostream>

// Helpers for the widget tests: synthetic mouse events, broadcast messages and repaint requests.
namespace widgettest
{
// A fixture for the suites that reach the desktop (mouse sources, menus, windows): their names
// end in "OnScreen", so the program's own X server is running before the first test.
class OnScreenTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start"; }
};

// A mouse event at pos in c's coordinates, as if the mouse had gone down at downPos.
juce::MouseEvent mouseEvent(juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods,
                            juce::Point<float> downPos, int clicks = 1, bool dragged = false);

// A press and release of the left button at pos without movement.
void click(juce::Component& c, juce::Point<float> pos);

// Runs the message loop until the queue has been worked through for a while.
void pumpMessages(int milliseconds = 50);

// Records the messages of an action broadcaster; they arrive on the message loop.
class MessageRecorder : public juce::ActionListener
{
public:
    explicit MessageRecorder(juce::ActionBroadcaster& source);
    ~MessageRecorder() override;

    void actionListenerCallback(const juce::String& message) override { messages.add(message); }

    juce::StringArray messages;

private:
    juce::ActionBroadcaster& source_;
};

// Counts the repaint requests that reach a component, as the framework reports them to the
// component's cached image. Installed with attach; the component owns it.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& attach(juce::Component& c);

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>&) override;
    void releaseResources() override {}

    int count = 0;
};
} // namespace widgettest

// Readable texts in test failure messages.
namespace juce
{
inline void PrintTo(const String& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const StringArray& texts, std::ostream* os)
{
    *os << '{';
    for (int i = 0; i < texts.size(); ++i)
        *os << (i == 0 ? "\"" : ", \"") << texts[i].toStdString() << '"';
    *os << '}';
}
} // namespace juce
