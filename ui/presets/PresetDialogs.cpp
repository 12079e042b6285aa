/*
 * The default hooks of PresetDialogs, each passing its arguments straight on to the kit's Dialogs
 * functions.
 */
#include "ui/presets/PresetDialogs.h"

namespace Zemvia
{
void PresetDialogs::confirmOverwriteWithKit(const juce::String& presetName, juce::Component* owner,
                                            Callback answer)
{
    Dialogs::confirmOverwritePreset(presetName, owner, std::move(answer));
}

void PresetDialogs::showNewerVersionWarningWithKit(const juce::String& fileName)
{
    // Shown with no owner component and a default-constructed third argument, so no answer comes
    // back to the caller.
    Dialogs::showNewerVersionWarning(fileName, nullptr, {});
}

void PresetDialogs::showUserManualNotFoundWithKit()
{
    Dialogs::showUserManualNotFound(nullptr);
}

void PresetDialogs::showProblemWithKit(const juce::String& title, const juce::String& message,
                                       juce::Component* owner)
{
    Dialogs::showOkBox(title, message, owner, {}, static_cast<int>(juce::MessageBoxIconType::WarningIcon));
}
} // namespace Zemvia
