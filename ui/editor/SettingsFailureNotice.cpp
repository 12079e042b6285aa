/*
 * Shows each settings failure at most once until the user closes its box: report compares the
 * failure text with the one showing and the one last closed, and a success forgets the closed one.
 */
#include "ui/editor/SettingsFailureNotice.h"

#include "ui/kit/Dialogs.h"

namespace Zemvia
{
void SettingsFailureNotice::showWithKit(const juce::String& boxTitle, const juce::String& message,
                                        std::function<void()> closed)
{
    // With no screen (a host run without a display) no box can appear: the news stays untold.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;
    Dialogs::showOkBox(
        boxTitle, message, nullptr, [closed = std::move(closed)](int) { closed(); },
        static_cast<int>(juce::MessageBoxIconType::WarningIcon));
}

SettingsFailureNotice::SettingsFailureNotice(ShowBox show)
    : show_(std::move(show))
{
}

void SettingsFailureNotice::report(const juce::Result& written, const juce::String& boxTitle)
{
    auto& told = *told_;
    if (written.wasOk())
    {
        // A success ends the spell: the same failure later gets a box again.
        told.closed.clear();
        return;
    }
    const auto message = written.getErrorMessage();
    if (message == told.showing || message == told.closed)
        return;

    told.showing = message;
    show_(boxTitle, message,
          [weakTold = std::weak_ptr<Told>(told_), message]
          {
              // The notice may be gone by now; then the answer is dropped.
              if (const auto stillTold = weakTold.lock())
              {
                  stillTold->closed = message;
                  // Cleared only if no other failure's box has taken its place meanwhile.
                  if (stillTold->showing == message)
                      stillTold->showing.clear();
              }
          });
}

SettingsFailureNotice& SettingsFailureNotice::shared()
{
    static SettingsFailureNotice notice;
    return notice;
}
} // namespace Zemvia
