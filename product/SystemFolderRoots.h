#pragma once

#include "FolderRoots.h"

namespace Zemvia
{
// The system's own folders, as the framework finds them. This is the one place where the
// platforms differ: the framework maps the folder shared by all users to the all-users
// program-data folder on Windows, /Library on macOS and /opt on Linux.
class SystemFolderRoots final : public FolderRoots
{
public:
    SystemFolderRoots() = default;

    juce::File getUserDocumentsFolder() const override;
    juce::File getSharedApplicationDataFolder() const override;
    juce::File getUserApplicationDataFolder() const override;
    juce::File getUserDesktopFolder() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SystemFolderRoots)
};
} // namespace Zemvia
