#include "ui/presets/SaveDialogLauncher.h"

#include "ui/kit/TextFieldEscape.h"

namespace Zemvia
{
void SaveDialogLauncher::launchSaveDialog(juce::FileChooser& chooser, Callback callback)
{
    // Files must be selectable: where the system has no dialog of its own, the framework's
    // replacement accepts nothing without this flag. The overwrite question is the caller's.
    chooser.launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                        [callback = std::move(callback)](const juce::FileChooser& done)
                        { callback(done.getResult()); });
    // Where the system has no dialog, the framework's replacement is now the modal window. Its
    // name field would keep Escape from its Cancel button once the user has typed a name.
    if (auto* dialog =
            dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent()))
        TextFieldEscape::pressCancelFromTextFields(*dialog);
}
} // namespace Zemvia
