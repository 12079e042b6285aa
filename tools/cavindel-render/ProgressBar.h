#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>

// A one-line progress bar redrawn in place with a carriage return. Only drawn when enabled
// (the tool enables it when standard output is a terminal, so logs and pipes never receive
// it), and only once the work has taken longer than a moment: short renders print no bar.
class ProgressBar
{
public:
    ProgressBar(std::FILE* stream, bool enabled, int width = 40);
    ~ProgressBar();

    void update(double fractionDone);
    void finish();

    static constexpr double delayMs = 300.0;

    // Whether the tool should draw a bar at all on this stream.
    static bool streamIsTerminal(std::FILE* stream);

private:
    std::FILE* stream_;
    bool enabled_;
    int width_;
    int lastPercent_ = -1;
    bool drawn_ = false;
    double startMs_;

    JUCE_DECLARE_NON_COPYABLE(ProgressBar)
};
