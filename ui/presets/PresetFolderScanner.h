#pragma once

#include "ui/presets/DiskEntry.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <set>
#include <unordered_set>
#include <vector>

namespace Zemvia
{
// One folder of the preset tree as the preset list shows it: its sub-folders and then its own
// preset files, both in natural order of their names.
struct PresetFolderContents
{
    juce::String name;
    std::vector<PresetFolderContents> subFolders;
    juce::Array<juce::File> presets;
    // False when the scan stopped at its limits before it had read the whole tree.
    bool complete = true;
};

// Reads the preset folder and its sub-folders for the preset list. It runs on the message thread
// at every press on the list, and the user's folder may hold anything, so the scan is bounded
// whatever the disk holds:
// - Only regular files are presets. Their type comes from the folder's own records (or lstat and
//   stat for links), never from opening them: a pipe named like a preset would block the reader.
//   Hidden names and links that lead nowhere are skipped.
// - No folder is entered twice (by device and inode), so loops and links between folders list
//   everything once. A folder is listed under its own name; a link to a folder of the tree is
//   listed only when that folder is not reached otherwise (a folder below the depth limit).
// - Folder links that lead out of the preset folder's tree are not followed. A link to the root
//   folder, to /proc, a home folder or a sample library cannot be told from a preset collection
//   without reading it, and reading it would cost its whole size at every press on the list.
// - Nesting is listed to maxDepth levels, and the scan stops after maxEntries presets and folders
//   or after maxTime, both far above a real collection; what it found until then is listed, and
//   the contents say that the list is not complete. Other files are passed over by name and
//   never kept: they count toward the time alone.
// Names are compared without touching the disk again, so thousands of presets list in a moment.
class PresetFolderScanner
{
public:
    // Levels of sub-folders below the preset folder that are still listed.
    static constexpr int maxDepth = 8;

    struct Limits
    {
        // Presets and folders found in all folders together: what the list holds, and every
        // folder a look-up on the disk.
        int maxEntries = 100000;
        juce::RelativeTime maxTime = juce::RelativeTime::seconds(2.0);
    };

    // pattern: a wildcard such as "*.zcvdp", matched with the platform's case rules.
    static PresetFolderContents scan(const juce::File& folder, const juce::String& pattern);
    static PresetFolderContents scan(const juce::File& folder, const juce::String& pattern,
                                     const Limits& limits);

private:
    struct Named
    {
        juce::String name;
        juce::File file;
        DiskEntry entry;
    };

    // A link to a folder of the tree, listed after every folder reachable without links.
    struct Deferred
    {
        PresetFolderContents* contents;
        juce::File folder;
        int depth;
    };

    PresetFolderScanner(const juce::File& root, const juce::String& pattern, const Limits& limits);

    void listFolder(PresetFolderContents& contents, const juce::File& folder, int depth);
    void listDeferredLinks();
    std::vector<Named> readFolder(const juce::File& folder);
    // The kind of one name, from the folder's record where it tells it.
    static DiskEntry entryOf(const juce::File& file, unsigned char recordType);
    // False, and the scan exhausted, once maxTime has passed.
    bool withinTime();
    // False, and the scan exhausted, when maxEntries have been found before this one.
    bool keepOneMore();
    bool matchesPattern(const juce::String& name) const;
    bool enter(const DiskEntry& folder);
    bool isInsideTree(const juce::File& folder) const;
    void removeUnlisted(PresetFolderContents& contents) const;
    static void sortNaturally(std::vector<Named>& entries);
    static juce::String resolvedPath(const juce::File& file);

    const juce::String pattern_;
    const Limits limits_;
    const juce::String rootPath_;
    const double startMs_;
    const bool ignoreCase_;
    int kept_ = 0;
    bool exhausted_ = false;
    std::set<DiskEntry::Identity> entered_;
    std::deque<Deferred> deferred_;
    // Sub-folders added to the tree but not read (yet): taken out again at the end.
    std::unordered_set<const PresetFolderContents*> unlisted_;
};
} // namespace Zemvia
