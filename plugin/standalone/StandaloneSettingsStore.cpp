/*
 * Keeps the standalone app's settings as a juce::PropertySet, read once from the settings file and
 * written back on request or after a delay. When the reader gives a reason, the file is set aside
 * and a notice is recorded. If it cannot be set aside, notSaved_ is filled and every later save
 * fails with that text. Each property change marks the store changed and, on a running message
 * loop, restarts the timer, whose callback saves and reports the result.
 */
#include "plugin/standalone/StandaloneSettingsStore.h"

#include "plugin/standalone/StandaloneSettingsFile.h"
#include "product/RefusedFile.h"
#include "product/ReplacementFile.h"
#include "ui/editor/SettingsFailureNotice.h"

#include <iostream>

namespace Zemvia::Fondrel
{
StandaloneSettingsStore::StandaloneSettingsStore(juce::File file)
    : file_(std::move(file))
{
    auto read = StandaloneSettingsFile::read(file_);
    // An empty reason means the read worked. Assigning the array directly calls no
    // propertyChanged, so changed_ stays false and the values just read are not written back until
    // something changes.
    if (read.reason.isEmpty())
    {
        getAllProperties() = read.values;
        return;
    }

    const auto start = "Settings file " + file_.getFullPathName() + " not read (" + read.reason + ")";
    // setAside gives an empty File when the rename fails; only then is the file left where it is.
    if (const auto aside = RefusedFile::setAside(file_); aside != juce::File())
    {
        notice_ = start + ": kept as " + aside.getFullPathName() + ", starting with default settings.";
        return;
    }
    // Left where it is, and never read: the settings live in memory only.
    notice_ = start + " and could not be renamed: starting with default settings, which are not saved.";
    // A non-empty notSaved_ is what save and checkCanSave test, so the unread file is never
    // written over.
    notSaved_ =
        "The settings could not be saved: " + file_.getFullPathName() + " was not read and is kept as it is.";
}

StandaloneSettingsStore::~StandaloneSettingsStore()
{
    stopTimer();
}

juce::Result StandaloneSettingsStore::save()
{
    stopTimer();
    if (notSaved_.isNotEmpty())
        return juce::Result::fail(notSaved_);
    const auto written = StandaloneSettingsFile::write(file_, getAllProperties());
    // changed_ is cleared only on success, so a failed write is tried again by the next
    // saveIfNeeded.
    if (written.wasOk())
        changed_ = false;
    return written;
}

juce::Result StandaloneSettingsStore::saveIfNeeded()
{
    if (!changed_)
        return juce::Result::ok();
    const auto saved = save();
    if (saved.failed())
        std::cerr << saved.getErrorMessage() << std::endl;
    return saved;
}

juce::Result StandaloneSettingsStore::checkCanSave() const
{
    if (notSaved_.isNotEmpty())
        return juce::Result::fail(notSaved_);
    // A folder still to be made is made when the settings are saved.
    if (!file_.getParentDirectory().isDirectory())
        return juce::Result::ok();
    // The hidden file a save writes first, made and removed again.
    const ReplacementFile trial(file_);
    if (file_.isDirectory() || !trial.openedOk())
        return juce::Result::fail("The settings could not be saved to " + file_.getFullPathName() + ".");
    return juce::Result::ok();
}

void StandaloneSettingsStore::propertyChanged()
{
    changed_ = true;
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer(millisecondsBeforeSaving);
}

void StandaloneSettingsStore::timerCallback()
{
    stopTimer();
    Zemvia::SettingsFailureNotice::shared().report(saveIfNeeded());
}
} // namespace Zemvia::Fondrel
