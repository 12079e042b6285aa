#include "ui/presets/SaveDialogLauncher.h"

namespace Zemvia
{
void SaveDialogLauncher::launchSaveDialog(juce::FileChooser& chooser, Callback callback)
{
    // Files must be selectable: where the system has no dialog of its own, the framework's
    // replacement accepts nothing without this flag. The overwrite question is the caller's.
    chooser.launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                        [callback = std::move(callback)](const juce::FileChooser& done)
                        { callback(done.getResult()); });
}
} // namespace Zemvia
