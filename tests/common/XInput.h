#pragma once

#include "WaitFor.h"

#include <functional>
#include <string>
#include <vector>

// The mouse and keyboard of the process's X server (DISPLAY), moved, pressed and typed on as a
// user would, through the server's XTEST extension. The server delivers the events to whichever
// window lies under the pointer or has the focus, so they reach windows that this process
// cannot reach otherwise: another program's window, a hosted plug-in's editor drawn by the
// plug-in's own copy of the framework. Each call returns once the server has handled what it
// sent: what follows in the test meets the server in the new state.
//
// libX11 and libXtst are opened at run time, the way the framework opens libX11.
class XInput
{
public:
    static constexpr unsigned leftButton = 1;
    static constexpr unsigned wheelUp = 4;

    XInput();
    ~XInput();

    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // Whether the server is reached and offers XTEST; nothing is sent otherwise.
    bool isReady() const { return display_ != nullptr; }

    // In screen coordinates.
    void moveTo(int x, int y);
    void press(unsigned button = leftButton);
    void release(unsigned button = leftButton);
    void clickAt(int x, int y);
    // A wheel step is a press and release of the wheel's button.
    void scrollUp();

    // The pointer one pixel to the right and back, as a resting hand moves it. A program whose
    // toolkit reads the X connection only when new data arrives on it gets a reason to read the
    // events already waiting for it.
    void nudge();

    // Waits (see testwait::waitFor) for condition, nudging the pointer every half second: the
    // framework reads the X connection only when news arrives on it, and events that a round
    // trip of its own has already moved into the client library's queue (an open menu asks the
    // server for the pointer twenty times a second) wait for the next news. A user's resting
    // hand brings it; so does this. A condition about this process's own windows must not ask
    // the server itself (Component::isShowing() does): its round trip moves the waiting events
    // into that queue too, every time it is checked, and the nudge's news with them.
    bool waitForNudging(const std::function<bool()>& condition, int timeoutMs = testwait::limitMs);

    // A key, with modifiers before it: "Escape", "Down", "Return", "ctrl+a". False for a name
    // the server's keyboard has no key for.
    bool pressKey(const std::string& combination);
    // Printable ASCII text, key by key (shifted where the keyboard needs it).
    bool type(const std::string& text);

    // The window that has the keyboard focus, and giving it to a window, as a window manager
    // would (there is none on the tests' servers).
    unsigned long focusedWindow();
    void focus(unsigned long window);

private:
    struct Functions;

    void sync();
    bool keyFor(unsigned long keysym, unsigned& keycode, bool& shifted);
    void setKey(unsigned keycode, bool down);
    bool pressKeys(const std::vector<unsigned long>& keysyms);

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    const Functions* f_ = nullptr;
};
