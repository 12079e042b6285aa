#pragma once

#include <juce_core/juce_core.h>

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
};

// Reads the preset folder and its sub-folders for the preset list. The user's folder may hold
// anything: hidden files and folders and links that lead nowhere are skipped, a folder link that leads back
// to a folder above it is not followed, and nesting is listed only to maxDepth levels, so the scan always
// ends. Each folder is read once, and names are compared without touching the disk again, so a
// folder of thousands of presets is read in a moment.
class PresetFolderScanner
{
public:
    // Levels of sub-folders below the preset folder that are still listed.
    static constexpr int maxDepth = 8;

    // pattern: a wildcard such as "*.zcvdp", matched with the platform's case rules.
    static PresetFolderContents scan(const juce::File& folder, const juce::String& pattern);

private:
    static void scanInto(PresetFolderContents& contents, const juce::File& folder,
                         const juce::String& pattern, int depth, juce::StringArray& foldersAbove);
    static void sortNaturally(juce::Array<juce::File>& files);
    // A link whose target is gone: nothing to load, so it is no preset.
    static bool isBrokenLink(const juce::DirectoryEntry& entry);
    // The folder's path with every link resolved, to recognise a folder reached twice.
    static juce::String resolvedPath(const juce::File& folder);
};
} // namespace Zemvia
