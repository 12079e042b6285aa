#include "WidgetTestSupport.h"

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace widgettest
{
namespace
{
// The framework's globals, kept for the whole program like a host keeps them; the display is in
// place before any test can reach the desktop.
class FrameworkEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        useOwnDisplay();
        framework_ = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override { framework_.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new FrameworkEnvironment);

// An Xvfb that writes the display number it chose to a pipe (-displayfd); stopped at exit.
class OwnXvfb
{
public:
    OwnXvfb()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        // Prepared before fork: only async-signal-safe calls happen in the child.
        const std::string fdText = std::to_string(fds[1]);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0)
        {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            fcntl(fds[1], F_SETFD, 0);
            const int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            // -noreset keeps the atoms below alive between client connections.
            execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-nolisten", "tcp", "-noreset", "-screen",
                   "0", "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        if (pid_ > 0)
            display_ = readDisplayNumber(fds[0]);
        ::close(fds[0]);
        if (!display_.empty())
            createWindowManagerAtoms(display_);
    }

    ~OwnXvfb()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    const std::string& display() const { return display_; }

private:
    static std::string readDisplayNumber(int fd)
    {
        std::string number;
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, 20000) > 0)
        {
            char c = 0;
            if (::read(fd, &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        return number.empty() ? std::string{} : ":" + number;
    }

    // A server without a window manager lacks the window-manager protocol atoms, and the
    // framework sets and reads window properties by them without checking them, which is a fatal
    // X error. Creating them, as any window manager would, lets windows open on the bare server.
    static void createWindowManagerAtoms(const std::string& display)
    {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return;
        using OpenDisplay = void* (*)(const char*);
        using InternAtom = unsigned long (*)(void*, const char*, int);
        using CloseDisplay = int (*)(void*);
        const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
        const auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
        const auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
        if (open != nullptr && intern != nullptr && close != nullptr)
            if (void* connection = open(display.c_str()))
            {
                for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                         "WM_CHANGE_STATE", "WM_STATE"})
                    intern(connection, name, 0);
                close(connection);
            }
        dlclose(x11);
    }

    pid_t pid_ = -1;
    std::string display_;
};
} // namespace

void useOwnDisplay()
{
    static OwnXvfb xvfb;
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
}

juce::MouseEvent mouseEvent(juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods,
                            juce::Point<float> downPos, int clicks, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                            downPos, now, clicks, dragged);
}

void click(juce::Component& c, juce::Point<float> pos)
{
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    c.mouseDown(mouseEvent(c, pos, left, pos));
    c.mouseUp(mouseEvent(c, pos, juce::ModifierKeys(), pos));
}

juce::Image paintToImage(juce::Component& c)
{
    juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g(image);
    c.paintEntireComponent(g, true);
    return image;
}

void pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

MessageRecorder::MessageRecorder(juce::ActionBroadcaster& source)
    : source_(source)
{
    source_.addActionListener(this);
}

MessageRecorder::~MessageRecorder()
{
    source_.removeActionListener(this);
}

RepaintCounter& RepaintCounter::attach(juce::Component& c)
{
    auto* counter = new RepaintCounter;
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
    ++count;
    return true;
}
} // namespace widgettest
