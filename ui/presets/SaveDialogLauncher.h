#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Zemvia
{
// Opens a save dialog for a file chooser that its caller owns and keeps alive. The preset menu
// keeps one by value, so that a test can put a launcher in place that answers with a file of its
// choosing and never opens the system's dialog.
struct SaveDialogLauncher
{
    // The chosen file; a file with an empty name when the dialog was cancelled.
    using Callback = std::function<void(const juce::File& chosen)>;

    // The chooser's dialog in save mode, answered asynchronously on the message thread.
    static void launchSaveDialog(juce::FileChooser& chooser, Callback callback);

    std::function<void(juce::FileChooser&, Callback)> launch = launchSaveDialog;
};
} // namespace Zemvia
