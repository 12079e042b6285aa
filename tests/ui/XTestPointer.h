#pragma once

#include <cstdlib>
#include <dlfcn.h>

// The pointer of the process's X server (DISPLAY), moved, pressed and scrolled as a user would,
// through the server's XTEST extension. The server delivers the events to whichever window lies
// under the pointer, so they also reach windows that this process cannot reach otherwise: a
// hosted plug-in's editor, drawn by the plug-in's own copy of the framework. Each call returns
// once the server has handled the event.
//
// libX11 and libXtst are opened at run time, the way the framework opens libX11.
class XTestPointer
{
public:
    static constexpr unsigned leftButton = 1;
    static constexpr unsigned wheelUp = 4;

    XTestPointer()
    {
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11_ == nullptr || xtst_ == nullptr)
            return;
        const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
        sync_ = reinterpret_cast<Sync>(dlsym(x11_, "XSync"));
        motion_ = reinterpret_cast<FakeMotion>(dlsym(xtst_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<FakeButton>(dlsym(xtst_, "XTestFakeButtonEvent"));
        const auto query = reinterpret_cast<QueryExtension>(dlsym(xtst_, "XTestQueryExtension"));
        if (open == nullptr || close_ == nullptr || sync_ == nullptr || motion_ == nullptr ||
            button_ == nullptr || query == nullptr)
            return;
        display_ = open(std::getenv("DISPLAY"));
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (display_ != nullptr && query(display_, &eventBase, &errorBase, &major, &minor) == 0)
        {
            close_(display_);
            display_ = nullptr;
        }
    }

    ~XTestPointer()
    {
        if (display_ != nullptr)
            close_(display_);
        if (xtst_ != nullptr)
            dlclose(xtst_);
        if (x11_ != nullptr)
            dlclose(x11_);
    }

    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool isReady() const { return display_ != nullptr; }

    // In screen coordinates.
    void moveTo(int x, int y)
    {
        motion_(display_, -1, x, y, 0);
        sync_(display_, 0);
    }

    void press(unsigned button = leftButton) { setButton(button, true); }
    void release(unsigned button = leftButton) { setButton(button, false); }

    // A wheel step is a press and release of the wheel's button.
    void scrollUp()
    {
        press(wheelUp);
        release(wheelUp);
    }

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Sync = int (*)(void*, int);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using QueryExtension = int (*)(void*, int*, int*, int*, int*);

    void setButton(unsigned button, bool down)
    {
        button_(display_, button, down ? 1 : 0, 0);
        sync_(display_, 0);
    }

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    CloseDisplay close_ = nullptr;
    Sync sync_ = nullptr;
    FakeMotion motion_ = nullptr;
    FakeButton button_ = nullptr;
};
