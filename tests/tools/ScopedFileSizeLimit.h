#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <csignal>

#include <sys/resource.h>

// While it lives, no file this program writes can grow past a limit: a write beyond it fails, as
// on a full disk, instead of raising SIGXFSZ. A child process started meanwhile keeps the limit.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = std::min(bytes, previous_.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;

    JUCE_DECLARE_NON_COPYABLE(ScopedFileSizeLimit)
};
