#include "plugin/standalone/StandaloneSignals.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Zemvia::Fondrel
{
namespace
{
// Where the handler writes: a signal may come on any thread at any time, so it reaches the pipe
// through an atomic, which is safe to read in a handler.
std::atomic<int> requestPipe{-1};

void requestQuit(int)
{
    const int savedErrno = errno;
    if (const int fd = requestPipe.load(); fd >= 0)
    {
        const char request = 1;
        // Non-blocking: a full pipe already holds a request.
        [[maybe_unused]] const auto written = ::write(fd, &request, 1);
    }
    errno = savedErrno;
}

void noticeNothing(int) {}
} // namespace

StandaloneSignals::StandaloneSignals(std::function<void()> onQuitRequest)
    : onQuitRequest_(std::move(onQuitRequest))
{
    // Caught rather than ignored: the write fails with EFBIG all the same, and the programs the
    // app starts (a file manager, a document viewer) get the signal's default back, as they
    // would not inherit an ignored one.
    struct sigaction pass
    {
    };
    pass.sa_handler = noticeNothing;
    sigemptyset(&pass.sa_mask);
    ::sigaction(SIGXFSZ, &pass, &previousFileSize_);

    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    requestPipe.store(writeEnd_);
    juce::LinuxEventLoop::registerFdCallback(readEnd_, [this](int) { readRequests(); });

    struct sigaction quit
    {
    };
    quit.sa_handler = requestQuit;
    sigemptyset(&quit.sa_mask);
    quit.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(quitSignals); ++i)
        ::sigaction(quitSignals[i], &quit, &previous_[i]);
}

StandaloneSignals::~StandaloneSignals()
{
    if (readEnd_ >= 0)
    {
        for (size_t i = 0; i < std::size(quitSignals); ++i)
            ::sigaction(quitSignals[i], &previous_[i], nullptr);
        requestPipe.store(-1);
        juce::LinuxEventLoop::unregisterFdCallback(readEnd_);
        ::close(readEnd_);
        ::close(writeEnd_);
    }
    ::sigaction(SIGXFSZ, &previousFileSize_, nullptr);
}

// On the message thread: however many signals came, one request to quit.
void StandaloneSignals::readRequests()
{
    char pending[64];
    bool requested = false;
    while (::read(readEnd_, pending, sizeof pending) > 0)
        requested = true;
    if (requested && onQuitRequest_)
        onQuitRequest_();
}
} // namespace Zemvia::Fondrel
