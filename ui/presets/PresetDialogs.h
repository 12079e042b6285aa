#pragma once

#include "ui/kit/Dialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Zemvia
{
// The message boxes that the preset menu and the preset list show. The panels keep one by
// value and call only these, so that a test can answer them without any window; the defaults
// are the kit's own boxes.
struct PresetDialogs
{
    using Callback = Dialogs::Callback;

    static void confirmOverwriteWithKit(const juce::String& presetName, juce::Component* owner,
                                        Callback answer);
    static void showNewerVersionWarningWithKit(const juce::String& fileName);
    static void showUserManualNotFoundWithKit();
    static void showProblemWithKit(const juce::String& title, const juce::String& message,
                                   juce::Component* owner);

    // Asks before a preset file is replaced; answer gets Dialogs::yesButton or noButton.
    std::function<void(const juce::String& presetName, juce::Component* owner, Callback answer)>
        confirmOverwrite = confirmOverwriteWithKit;
    std::function<void(const juce::String& fileName)> showNewerVersionWarning =
        showNewerVersionWarningWithKit;
    std::function<void()> showUserManualNotFound = showUserManualNotFoundWithKit;
    // Something the user asked for did not happen (a preset not saved, a file not loaded).
    std::function<void(const juce::String& title, const juce::String& message, juce::Component* owner)>
        showProblem = showProblemWithKit;
};
} // namespace Zemvia
