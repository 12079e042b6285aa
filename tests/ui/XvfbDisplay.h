#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A private X server for tests that open real windows, menus and dialogs: Xvfb picks a free
// display itself (-displayfd), so any number of test programs can run at once, and the server
// dies with the test program even when it crashes.
//
// The framework connects to the display once per process, the first time anything asks for
// the desktop, so the server has to be running before that. Suites whose names end in
// "OnScreen" get the process's server before the first test of the program runs; a test
// that needs it just calls XvfbDisplay::forThisProcess(). Other tests see no display at all.
class XvfbDisplay
{
public:
    XvfbDisplay() { start(); }
    ~XvfbDisplay() { stop(); }

    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool isRunning() const { return pid_ > 0 && !name_.empty(); }
    const std::string& name() const { return name_; }

    // The server of this test program, started on the first call and stopped when the program
    // ends (after the framework has let go of it). DISPLAY names it from then on.
    static XvfbDisplay& forThisProcess()
    {
        static XvfbDisplay display;
        return display;
    }

private:
    static constexpr int startTimeoutMs = 20000;

    void start()
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;

        // Prepared before fork: the child may only make async-signal-safe calls.
        const std::string fd = std::to_string(ready[1]);
        const char* const argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                                    "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        const pid_t parent = getpid();

        pid_ = fork();
        if (pid_ == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            const int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            fcntl(ready[1], F_SETFD, 0); // the server writes its display number here
            execvp(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        close(ready[1]);

        if (pid_ > 0)
            name_ = readDisplayName(ready[0]);
        close(ready[0]);

        if (name_.empty() || !createWindowManagerAtoms(name_))
            stop();
        else
            setenv("DISPLAY", name_.c_str(), 1);
    }

    // A bare server knows none of the window manager's atoms until a client asks for them, and
    // the framework sets some of them on every window it creates without checking: the atoms
    // are made here, as the window manager of a desktop would have made them. They last as
    // long as the server. libX11 is opened the way the framework opens it, at run time.
    static bool createWindowManagerAtoms(const std::string& display)
    {
        using OpenDisplay = void* (*)(const char*);
        using InternAtom = unsigned long (*)(void*, const char*, int);
        using CloseDisplay = int (*)(void*);

        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return false;
        const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
        const auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
        const auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
        bool made = false;
        if (open != nullptr && intern != nullptr && close != nullptr)
        {
            if (void* connection = open(display.c_str()))
            {
                made = true;
                for (const char* name :
                     {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                      "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
                    made = intern(connection, name, 0) != 0 && made;
                close(connection);
            }
        }
        dlclose(x11);
        return made;
    }

    // The server writes its display number and a newline once it accepts connections.
    static std::string readDisplayName(int fd)
    {
        std::string number;
        pollfd waiting{fd, POLLIN, 0};
        while (poll(&waiting, 1, startTimeoutMs) > 0)
        {
            char c = 0;
            const auto got = read(fd, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return {};
            if (c == '\n')
                return number.empty() ? std::string{} : ":" + number;
            number += c;
        }
        return {};
    }

    void stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR)
        {
        }
        pid_ = -1;
        name_.clear();
    }

    pid_t pid_ = -1;
    std::string name_;
};

// Before any test runs: starts the process's server when a selected suite needs one, and
// otherwise points DISPLAY at no display at all. The framework would otherwise fall back to
// display :0, which may be another test program's server that goes away under us.
class XvfbDisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (anySelectedSuiteEndsWith("OnScreen"))
            XvfbDisplay::forThisProcess();
        else
            setenv("DISPLAY", ":-1", 1);
    }

private:
    static bool anySelectedSuiteEndsWith(const std::string& end)
    {
        const auto& tests = *::testing::UnitTest::GetInstance();
        for (int i = 0; i < tests.total_test_suite_count(); ++i)
        {
            const auto* suite = tests.GetTestSuite(i);
            const std::string name = suite->name();
            if (suite->should_run() && name.size() >= end.size() &&
                name.compare(name.size() - end.size(), end.size(), end) == 0)
                return true;
        }
        return false;
    }
};

inline ::testing::Environment* const xvfbDisplayEnvironment =
    ::testing::AddGlobalTestEnvironment(new XvfbDisplayEnvironment);
