/*
 * Loads libX11 and libXtst with dlopen, binds the needed Xlib and XTEST calls through dlsym into
 * one table, and opens the display that DISPLAY names. It then uses that table to send pointer,
 * wheel and key events and to read or set the keyboard focus. The constructor leaves display_ null
 * when a library, any symbol, the display or the XTEST extension is missing. Each public method
 * checks isReady first and then sends nothing. The public methods that send events end with an
 * XSync. Keys go through pressKey, then pressKeys, then keyFor and setKey: a key name becomes a
 * keysym, and the keysym becomes a keycode.
 */
#include "XInput.h"
#include "WaitFor.h"

#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <vector>

// One pointer per X call, with Display, Window and the other X types written as void* and integer
// types, so no X header is included.
struct XInput::Functions
{
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Sync = int (*)(void*, int);
    using StringToKeysym = unsigned long (*)(const char*);
    using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
    using KeycodeToKeysym = unsigned long (*)(void*, unsigned char, int);
    using GetInputFocus = int (*)(void*, unsigned long*, int*);
    using SetInputFocus = int (*)(void*, unsigned long, int, unsigned long);
    using QueryExtension = int (*)(void*, int*, int*, int*, int*);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using FakeRelativeMotion = int (*)(void*, int, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using FakeKey = int (*)(void*, unsigned, int, unsigned long);

    template <typename Function>
    static bool find(void* library, const char* name, Function& function)
    {
        // dlsym gives a void*; a missing symbol leaves the pointer null, and find reports false.
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }

    bool load(void* x11, void* xtst)
    {
        // The && chain stops at the first missing symbol and leaves the later pointers null. The
        // constructor then throws the whole table away.
        return find(x11, "XOpenDisplay", openDisplay) && find(x11, "XCloseDisplay", closeDisplay) &&
               find(x11, "XSync", sync) && find(x11, "XStringToKeysym", stringToKeysym) &&
               find(x11, "XKeysymToKeycode", keysymToKeycode) &&
               find(x11, "XKeycodeToKeysym", keycodeToKeysym) && find(x11, "XGetInputFocus", getInputFocus) &&
               find(x11, "XSetInputFocus", setInputFocus) &&
               find(xtst, "XTestQueryExtension", queryExtension) &&
               find(xtst, "XTestFakeMotionEvent", fakeMotion) &&
               find(xtst, "XTestFakeRelativeMotionEvent", fakeRelativeMotion) &&
               find(xtst, "XTestFakeButtonEvent", fakeButton) && find(xtst, "XTestFakeKeyEvent", fakeKey);
    }

    OpenDisplay openDisplay = nullptr;
    CloseDisplay closeDisplay = nullptr;
    Sync sync = nullptr;
    StringToKeysym stringToKeysym = nullptr;
    KeysymToKeycode keysymToKeycode = nullptr;
    KeycodeToKeysym keycodeToKeysym = nullptr;
    GetInputFocus getInputFocus = nullptr;
    SetInputFocus setInputFocus = nullptr;
    QueryExtension queryExtension = nullptr;
    FakeMotion fakeMotion = nullptr;
    FakeRelativeMotion fakeRelativeMotion = nullptr;
    FakeButton fakeButton = nullptr;
    FakeKey fakeKey = nullptr;
};

namespace
{
// Zero delay makes XTEST apply each event at once; 0 is also X's CurrentTime, and 2 is
// RevertToParent.
constexpr unsigned long noDelay = 0;
constexpr unsigned long currentTime = 0;
constexpr int revertToParent = 2;
} // namespace

XInput::XInput()
{
    // RTLD_NOW resolves every symbol at open time; RTLD_LOCAL keeps the symbols out of the global
    // namespace, so they are reached only through dlsym.
    x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    // A handle that did open is kept and closed by the destructor; f_ and display_ stay null.
    if (x11_ == nullptr || xtst_ == nullptr)
        return;
    // If load fails, the unique_ptr frees the table; release hands it to f_, which the destructor
    // deletes.
    auto functions = std::make_unique<Functions>();
    if (!functions->load(x11_, xtst_))
        return;
    f_ = functions.release();
    display_ = f_->openDisplay(std::getenv("DISPLAY"));
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XTestQueryExtension returns 0 when the server lacks XTEST. Closing the display here makes
    // isReady false, so nothing is ever sent to such a server.
    if (display_ != nullptr && f_->queryExtension(display_, &eventBase, &errorBase, &major, &minor) == 0)
    {
        f_->closeDisplay(display_);
        display_ = nullptr;
    }
}

XInput::~XInput()
{
    // The display is closed before the libraries are unloaded, because closeDisplay lives in
    // libX11.
    if (display_ != nullptr)
        f_->closeDisplay(display_);
    delete f_;
    if (xtst_ != nullptr)
        dlclose(xtst_);
    if (x11_ != nullptr)
        dlclose(x11_);
}

void XInput::sync()
{
    // A discard flag of 0 keeps pending events. XSync returns only after the server has handled
    // every request sent so far.
    f_->sync(display_, 0);
}

void XInput::moveTo(int x, int y)
{
    if (!isReady())
        return;
    // A screen of -1 makes XTEST move the pointer on the screen it is already on.
    f_->fakeMotion(display_, -1, x, y, noDelay);
    sync();
}

void XInput::press(unsigned button)
{
    if (!isReady())
        return;
    // 1 is a press; release below sends 0 for the same button.
    f_->fakeButton(display_, button, 1, noDelay);
    sync();
}

void XInput::release(unsigned button)
{
    if (!isReady())
        return;
    f_->fakeButton(display_, button, 0, noDelay);
    sync();
}

// Each of the three steps syncs on its own, so the press lands at the new position.
void XInput::clickAt(int x, int y)
{
    moveTo(x, y);
    press();
    release();
}

void XInput::scrollUp()
{
    press(wheelUp);
    release(wheelUp);
}

void XInput::nudge()
{
    if (!isReady())
        return;
    // Moves the pointer one pixel right and back: its net position is unchanged, but two motion
    // events still reach the client under the pointer.
    f_->fakeRelativeMotion(display_, 1, 0, noDelay);
    f_->fakeRelativeMotion(display_, -1, 0, noDelay);
    sync();
}

bool XInput::waitForNudging(const std::function<bool()>& condition, int timeoutMs)
{
    constexpr int nudgeEveryMs = 500;
    // With the default 10000 ms this makes 20 rounds. For timeoutMs 1200 the rounds start at 0,
    // 500 and 1000, which gives up to 1500 ms of waiting before the final check; a timeout of 0 or
    // less checks only once.
    for (int waited = 0; waited < timeoutMs; waited += nudgeEveryMs)
    {
        if (testwait::waitFor(condition, nudgeEveryMs))
            return true;
        nudge();
    }
    return condition();
}

bool XInput::keyFor(unsigned long keysym, unsigned& keycode, bool& shifted)
{
    // XKeysymToKeycode also gives 0 when no key carries the keysym, so 0 means no key either way.
    keycode = keysym != 0 ? f_->keysymToKeycode(display_, keysym) : 0;
    if (keycode == 0)
        return false;
    // Shift is needed only when the keysym is missing at index 0 of the key but present at index
    // 1, as for a capital letter on a key whose index 0 is the lower-case letter.
    shifted = f_->keycodeToKeysym(display_, static_cast<unsigned char>(keycode), 0) != keysym &&
              f_->keycodeToKeysym(display_, static_cast<unsigned char>(keycode), 1) == keysym;
    return true;
}

void XInput::setKey(unsigned keycode, bool down)
{
    // This does not sync; pressKeys syncs once, after the whole chord.
    f_->fakeKey(display_, keycode, down ? 1 : 0, noDelay);
}

bool XInput::pressKeys(const std::vector<unsigned long>& keysyms)
{
    if (!isReady())
        return false;
    std::vector<unsigned> keys;
    bool shifted = false;
    // Every keysym is resolved before any key goes down, so a bad name sends nothing. One key that
    // needs Shift makes Shift held for the whole chord.
    for (const auto keysym : keysyms)
    {
        unsigned keycode = 0;
        bool needsShift = false;
        if (!keyFor(keysym, keycode, needsShift))
            return false;
        shifted = shifted || needsShift;
        keys.push_back(keycode);
    }
    unsigned shift = 0;
    bool unused = false;
    if (shifted && !keyFor(f_->stringToKeysym("Shift_L"), shift, unused))
        return false;
    // The modifiers go down first and come up last.
    if (shifted)
        setKey(shift, true);
    // Keys go down in order and come up in reverse. For "ctrl+a": Control_L down, a down, a up,
    // Control_L up.
    for (const auto key : keys)
        setKey(key, true);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        setKey(*key, false);
    if (shifted)
        setKey(shift, false);
    sync();
    return true;
}

bool XInput::pressKey(const std::string& combination)
{
    if (!isReady())
        return false;
    std::vector<unsigned long> keysyms;
    // Using <= lets the last name, after the final '+', be read. For "ctrl+a": the '+' is found at
    // 4, giving "ctrl"; start becomes 5 and no '+' follows, so end is 6 and the name is "a"; start
    // becomes 7 and the loop ends.
    for (std::string::size_type start = 0; start <= combination.size();)
    {
        auto end = combination.find('+', start);
        if (end == std::string::npos)
            end = combination.size();
        auto name = combination.substr(start, end - start);
        if (name == "ctrl")
            name = "Control_L";
        else if (name == "shift")
            name = "Shift_L";
        else if (name == "alt")
            name = "Alt_L";
        // An unknown name yields NoSymbol (0), which keyFor rejects, so pressKeys fails.
        keysyms.push_back(f_->stringToKeysym(name.c_str()));
        start = end + 1;
    }
    return pressKeys(keysyms);
}

bool XInput::type(const std::string& text)
{
    // Each character is its own key press. The loop stops at the first character that is not
    // printable or has no key; earlier characters stay typed. Bytes at or above 0x80 fail either
    // the < 0x20 or the > 0x7e test, whether char is signed or not.
    for (const char c : text)
        // The keysyms of printable ASCII are the characters' codes.
        if (c < 0x20 || c > 0x7e || !pressKeys({static_cast<unsigned long>(c)}))
            return false;
    return true;
}

unsigned long XInput::focusedWindow()
{
    if (!isReady())
        return 0;
    unsigned long window = 0;
    int revert = 0;
    // The revert mode must be passed in but is not used. When the server is not ready the method
    // returns 0, X's None.
    f_->getInputFocus(display_, &window, &revert);
    return window;
}

void XInput::focus(unsigned long window)
{
    if (!isReady())
        return;
    // With RevertToParent, focus passes to the window's parent if the window becomes unviewable.
    f_->setInputFocus(display_, window, revertToParent, currentTime);
    sync();
}
