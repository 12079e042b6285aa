#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace Zemvia
{
// Tells the user that the settings could not be saved, in the words of the failure itself.
//
// A folder that cannot be written stays so until the user mends it: one box says so, not one at
// every opening and closing of an editor. A failure counts as told only once the user has closed
// its box: a box that never appeared (the program ended first, as the Standalone app does when
// its window closes) leaves the failure news for the next editor, which tries to save as it
// opens. A write that succeeds, or a failure for another reason, makes the next failure news.
//
// Message thread only.
class SettingsFailureNotice
{
public:
    static constexpr const char* title = "Settings not saved";
    static constexpr const char* notReadTitle = "Settings not read";

    // Shows a box and calls closed once the user has closed it.
    using ShowBox = std::function<void(const juce::String& title, const juce::String& message,
                                       std::function<void()> closed)>;
    static void showWithKit(const juce::String& title, const juce::String& message,
                            std::function<void()> closed);

    explicit SettingsFailureNotice(ShowBox show = showWithKit);

    // What a settings write (or, with its own title, a settings read) returned.
    void report(const juce::Result& written, const juce::String& boxTitle = title);

    // The notice every editor of this program reports to.
    static SettingsFailureNotice& shared();

private:
    struct Told
    {
        juce::String showing; // the failure whose box is open
        juce::String closed;  // the failure whose box the user has closed
    };

    ShowBox show_;
    // Shared with the open box's answer, which may come after this notice is replaced.
    std::shared_ptr<Told> told_ = std::make_shared<Told>();
};
} // namespace Zemvia
