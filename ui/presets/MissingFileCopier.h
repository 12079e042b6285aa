#pragma once

#include <juce_core/juce_core.h>

#include <set>
#include <string>

namespace Zemvia
{
// Copies a folder tree into another, but only the files the target lacks: a file the user
// already has under the same name (an edited factory preset, say) is never replaced. Folders
// reached through symbolic links are followed once at most, so a link that points back up the
// tree (or into the target) cannot send the copy round in circles. Each file arrives under its
// own name only when complete.
class MissingFileCopier
{
public:
    // True when every file of source now has a counterpart in target; a failed file does not
    // stop the others. False also when source is not a folder.
    static bool copyMissingFiles(const juce::File& source, const juce::File& target);

private:
    MissingFileCopier() = default;

    bool copyFolder(const juce::File& source, const juce::File& target);
    static bool copyFile(const juce::File& source, const juce::File& target);
    // Marks a folder as visited; false when it was visited before.
    bool visit(const juce::File& folder);

    std::set<std::string> visitedFolders_;

    JUCE_DECLARE_NON_COPYABLE(MissingFileCopier)
};
} // namespace Zemvia
