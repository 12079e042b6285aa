#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace Zemvia::Fondrel
{
// The standalone app's settings, as the window and the framework's player use them, kept in the
// settings file (see StandaloneSettingsFile). A file that is refused is renamed aside as it was
// and the app starts with default settings; the notice saying so stays for the window to show
// until the user dismisses it. A file that cannot be renamed aside is left alone and never
// written over: the settings then live in memory only.
//
// Changes are saved a few seconds after they are made, and when the app ends.
class StandaloneSettingsStore : public juce::PropertySet, private juce::Timer
{
public:
    static constexpr int millisecondsBeforeSaving = 3000;

    explicit StandaloneSettingsStore(juce::File file);
    ~StandaloneSettingsStore() override;

    const juce::File& getFile() const noexcept { return file_; }

    // One line for the user when the file was refused, else empty; empty again once dismissed.
    juce::Value& notice() noexcept { return notice_; }

    // Writes the settings to the file, whether or not they changed.
    juce::Result save();
    // Writes them when they changed since they were read or saved; a failure also goes to the
    // standard error, for a user who started the app from a terminal.
    juce::Result saveIfNeeded();

    // Whether the settings could be saved where they belong, tried without touching the file:
    // a folder that cannot be written is told when the app starts, not when it ends and no
    // window is left to tell it.
    juce::Result checkCanSave() const;

private:
    void propertyChanged() override;
    void timerCallback() override;

    juce::File file_;
    juce::Value notice_;
    juce::String notSaved_; // why the file is never written over, when it is not
    bool changed_ = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StandaloneSettingsStore)
};
} // namespace Zemvia::Fondrel
