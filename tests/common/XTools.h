#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The X tools the on-screen tests drive and watch a real window with: xdotool sends synthetic
// input through the server (XTest), as a user's mouse and keyboard would; xwd reads what the
// server shows, converted to PNG with netpbm. All of them work on the display DISPLAY names.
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

// xdotool with these arguments, to its end.
inline bool xdotool(const juce::StringArray& arguments)
{
    juce::StringArray command{"xdotool"};
    command.addArray(arguments);
    juce::ChildProcess process;
    return process.start(command, 0) && process.waitForProcessToFinish(10000) && process.getExitCode() == 0;
}

// A left click at a point of the screen, the pointer moved there first.
inline bool clickAt(juce::Point<int> screenPosition)
{
    return xdotool(
        {"mousemove", juce::String(screenPosition.x), juce::String(screenPosition.y), "click", "1"});
}

inline bool pressKey(const juce::String& keyName)
{
    return xdotool({"key", keyName});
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
