/*
 * Draws a one-line text progress bar on a stdio stream. update draws only when the bar is enabled,
 * only after delayMs has passed since construction, and only when the whole percent changes.
 * finish ends a drawn line with a newline, and the destructor calls it, so a drawn bar is always
 * closed.
 */
#include "ProgressBar.h"

#include <string>
#include <unistd.h>

ProgressBar::ProgressBar(std::FILE* stream, bool enabled, int width)
    : stream_(stream)
    , enabled_(enabled)
    , width_(juce::jmax(10, width))
    , startMs_(juce::Time::getMillisecondCounterHiRes())
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

bool ProgressBar::streamIsTerminal(std::FILE* stream)
{
    return stream != nullptr && isatty(fileno(stream)) != 0;
}

void ProgressBar::update(double fractionDone)
{
    // The delay is checked before anything else, so a render that ends within it never prints.
    if (!enabled_ || juce::Time::getMillisecondCounterHiRes() - startMs_ < delayMs)
        return;
    const double fraction = juce::jlimit(0.0, 1.0, fractionDone);
    const int percent = static_cast<int>(fraction * 100.0);
    // Redraws only when the percent changes, which is at most 101 times.
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;

    // For example, a width of 40 at fraction 0.5 gives 20 '#' and 20 '.'.
    const int filled = static_cast<int>(fraction * width_);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(width_ - filled), '.');
    std::fprintf(stream_, "\r[%s] %3d%%", bar.c_str(), percent);
    std::fflush(stream_);
    drawn_ = true;
}

void ProgressBar::finish()
{
    // Prints the newline only if something was drawn, so an undrawn bar leaves the stream
    // untouched, and a second call does nothing.
    if (drawn_)
    {
        std::fputs("\n", stream_);
        std::fflush(stream_);
        drawn_ = false;
    }
}
