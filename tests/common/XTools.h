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

// The ids of the top-level windows named name, in the tree's order. The framework names its
// windows in UTF-8, which the tools' own search by name does not read: the tree lists them
// readably.
inline juce::StringArray windowsNamed(const juce::String& name)
{
    const auto quoted = "\"" + name + "\":";
    juce::StringArray ids;
    for (const auto& line : juce::StringArray::fromLines(run({"xwininfo", "-root", "-children"})))
        if (line.contains(quoted))
            ids.add(line.trim().upToFirstOccurrenceOf(" ", false, false));
    return ids;
}

// Whether a window is shown: a window that is only hidden is still listed in the tree.
inline bool isViewable(const juce::String& windowId)
{
    return run({"xwininfo", "-id", windowId}).contains("IsViewable");
}

// The window named name that is on the screen. A window found by its name alone may be one the
// framework has just made and is about to replace, unshown, by another of the same name: a
// popup menu's window is made again as soon as the menu turns opaque, a few milliseconds later.
// On a busy machine a look at the tree falls into those milliseconds now and then, and the id
// it gives names a window that never shows and is gone a moment later.
inline juce::String findShownWindow(const juce::String& name)
{
    for (const auto& id : windowsNamed(name))
        if (isViewable(id))
            return id;
    return {};
}

// Where a window is on the screen, as the server says; empty when it is gone. The root window
// ("root") is the screen.
inline juce::Rectangle<int> geometryOf(const juce::String& windowId)
{
    juce::Rectangle<int> r;
    juce::StringArray command{"xwininfo"};
    command.addArray(windowId == "root" ? juce::StringArray{"-root"} : juce::StringArray{"-id", windowId});
    for (const auto& line : juce::StringArray::fromLines(run(command)))
    {
        const auto value = line.fromLastOccurrenceOf(":", false, false).trim().getIntValue();
        if (line.contains("Absolute upper-left X"))
            r.setX(value);
        else if (line.contains("Absolute upper-left Y"))
            r.setY(value);
        else if (line.trim().startsWith("Width:"))
            r.setWidth(value);
        else if (line.trim().startsWith("Height:"))
            r.setHeight(value);
    }
    return r;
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
