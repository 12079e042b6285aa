#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The X tools the on-screen tests watch a real window with: xwininfo lists and measures
// windows, xwd reads what the server shows, converted to PNG with netpbm. All of them work on
// the display DISPLAY names. Input goes through XInput.
namespace xtools
{
// Runs a command to its end; its standard output, or nothing when it failed.
inline juce::String run(const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (!process.start(command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    return process.waitForProcessToFinish(10000) && process.getExitCode() == 0 ? output : juce::String();
}

// True when every tool is on the PATH.
inline bool haveTools(const juce::StringArray& tools)
{
    for (const auto& tool : tools)
        if (run({"/bin/sh", "-c", "command -v " + tool}).isEmpty())
            return false;
    return true;
}

// What the server shows of a window (its id in any form xwd reads), through png, which is left
// in place; an invalid image when a tool failed.
inline juce::Image screenshot(const juce::String& windowId, const juce::File& png)
{
    const auto xwd = png.withFileExtension("xwd");
    if (run({"xwd", "-silent", "-id", windowId, "-out", xwd.getFullPathName()}).isEmpty() &&
        !xwd.existsAsFile())
        return {};
    const auto convert =
        "xwdtopnm '" + xwd.getFullPathName() + "' 2>/dev/null | pnmtopng > '" + png.getFullPathName() + "'";
    run({"/bin/sh", "-c", convert});
    xwd.deleteFile();
    return juce::ImageFileFormat::loadFrom(png);
}
} // namespace xtools
