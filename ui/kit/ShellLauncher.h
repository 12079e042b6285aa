#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Zemvia
{
// Hands web addresses and files to the desktop: the default browser, and the system's own
// application for documents and folders. The opener runs detached and is never waited for, and
// nothing of it stays behind in this process once it has ended. Each says false when nothing
// could be started: the system has no program that opens it, or a file is missing. Panels and
// widgets keep one by value, so that a test can put a recording launcher in place and never
// starts a browser or file manager.
struct ShellLauncher
{
    static bool openInDefaultBrowser(const juce::URL& address);
    static bool openWithSystem(const juce::File& file);

    std::function<bool(const juce::URL&)> openUrl = openInDefaultBrowser;
    std::function<bool(const juce::File&)> openFile = openWithSystem;
};
} // namespace Zemvia
