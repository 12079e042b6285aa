#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Helpers for the widget tests: the framework set up once per test program with a display of the
// program's own (for the mouse sources, menus and windows of the desktop), synthetic mouse
// events, painting into images and collecting broadcast messages.
namespace widgettest
{
// Starts an Xvfb of this test program's own (it picks a free display number itself) and points
// DISPLAY at it; it is stopped when the program ends. The framework's first use of the desktop
// connects to it, so it runs before any test: the program's global set-up calls it.
void useOwnDisplay();

// A mouse event at pos in c's coordinates, as if the mouse had gone down at downPos.
juce::MouseEvent mouseEvent(juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods,
                            juce::Point<float> downPos, int clicks = 1, bool dragged = false);

// A press and release of the left button at pos without movement.
void click(juce::Component& c, juce::Point<float> pos);

// Paints c (and its children) into a cleared image of its size.
juce::Image paintToImage(juce::Component& c);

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
