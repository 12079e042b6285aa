#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <iterator>

#include <csignal>

namespace Zemvia::Fondrel
{
// How the Standalone app meets the signals a desktop or a terminal sends it, for as long as this
// object lives. A plug-in in a host never changes the host's signal handling: only the app makes
// one of these.
//
// SIGTERM (a logout, a service manager), SIGINT (a terminal's Ctrl+C) and SIGHUP (a closed
// terminal) ask the app to quit, as its close button does, so that nothing since it started is
// lost. The handler only writes a byte to a pipe; the message thread reads it and quits.
//
// SIGXFSZ no longer ends the app: a write beyond a file-size limit then fails with EFBIG, which
// the writer reports, rather than killing the app half-way through the file.
class StandaloneSignals
{
public:
    explicit StandaloneSignals(std::function<void()> onQuitRequest);
    ~StandaloneSignals();

    StandaloneSignals(const StandaloneSignals&) = delete;
    StandaloneSignals& operator=(const StandaloneSignals&) = delete;

private:
    static constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

    void readRequests();

    std::function<void()> onQuitRequest_;
    int readEnd_ = -1;
    int writeEnd_ = -1;
    struct sigaction previous_[std::size(quitSignals)]{};
    struct sigaction previousFileSize_
    {
    };
};
} // namespace Zemvia::Fondrel
