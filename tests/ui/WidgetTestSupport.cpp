/*
 * Drives components directly in tests, without a real pointer. It builds mouse events from the
 * desktop's main mouse source and hands a press and release straight to a component's handlers. It
 * also runs the message loop, records broadcast action messages and counts repaint requests
 * through a cached image. Recorded messages arrive through the message loop, so a test pumps it
 * before reading them.
 */
#include "WidgetTestSupport.h"

namespace widgettest
{
juce::MouseEvent mouseEvent(juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods,
                            juce::Point<float> downPos, int clicks, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    // The event time and the mouse-down time are both now. The component is both the event's and
    // the originating component, so pos and downPos stay in c's own coordinates. Pressure is the
    // default and orientation, rotation and tilt are zero.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                            downPos, now, clicks, dragged);
}

void click(juce::Component& c, juce::Point<float> pos)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    c.mouseDown(mouseEvent(c, pos, left, pos));
    // The release carries no button modifiers, as after the button has gone up. Both handlers are
    // called directly, so no drag and no message loop are involved.
    c.mouseUp(mouseEvent(c, pos, juce::ModifierKeys(), pos));
}

void pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

MessageRecorder::MessageRecorder(juce::ActionBroadcaster& source)
    : source_(source)
{
    // Registered here and removed in the destructor, so the broadcaster never calls a destroyed
    // recorder. The recorder must not outlive source, which it holds by reference.
    source_.addActionListener(this);
}

MessageRecorder::~MessageRecorder()
{
    source_.removeActionListener(this);
}

RepaintCounter& RepaintCounter::attach(juce::Component& c)
{
    auto* counter = new RepaintCounter;
    // The component takes ownership. The returned reference stays usable only while c keeps this
    // image installed.
    c.setCachedComponentImage(counter);
    return *counter;
}

bool RepaintCounter::invalidateAll()
{
    ++count;
    return true;
}

bool RepaintCounter::invalidate(const juce::Rectangle<int>&)
{
    // Whole-component and partial requests each add one, whatever the area's size.
    ++count;
    return true;
}
} // namespace widgettest
