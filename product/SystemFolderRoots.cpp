/*
 * Answers each FolderRoots query with the framework's matching special location, looked up on
 * every call; the class holds no state of its own.
 */
#include "SystemFolderRoots.h"

namespace Zemvia
{
juce::File SystemFolderRoots::getUserDocumentsFolder() const
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

juce::File SystemFolderRoots::getSharedApplicationDataFolder() const
{
    // This is the folder shared by all users, not the per-user application data folder below.
    return juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory);
}

juce::File SystemFolderRoots::getUserApplicationDataFolder() const
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}

juce::File SystemFolderRoots::getUserDesktopFolder() const
{
    return juce::File::getSpecialLocation(juce::File::userDesktopDirectory);
}
} // namespace Zemvia
