#include "ui/presets/PresetFolderScanner.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <climits>
#include <stdlib.h>
#endif

namespace Zemvia
{
PresetFolderContents PresetFolderScanner::scan(const juce::File& folder, const juce::String& pattern)
{
    PresetFolderContents contents;
    contents.name = folder.getFileName();
    if (!folder.isDirectory())
        return contents;

    juce::StringArray foldersAbove{resolvedPath(folder)};
    scanInto(contents, folder, pattern, 0, foldersAbove);
    return contents;
}

void PresetFolderScanner::scanInto(PresetFolderContents& contents, const juce::File& folder,
                                   const juce::String& pattern, int depth, juce::StringArray& foldersAbove)
{
    const bool ignoreCase = !juce::File::areFileNamesCaseSensitive();
    juce::Array<juce::File> subFolders;

    // The iterator already knows whether an entry is a folder or hidden: no further look-up per
    // file.
    for (const auto& entry :
         juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
    {
        if (entry.isHidden())
            continue;
        const auto& file = entry.getFile();
        if (entry.isDirectory())
        {
            if (depth < maxDepth)
                subFolders.add(file);
        }
        else if (file.getFileName().matchesWildcard(pattern, ignoreCase) && !isBrokenLink(entry))
        {
            contents.presets.add(file);
        }
    }

    sortNaturally(subFolders);
    sortNaturally(contents.presets);

    for (const auto& subFolder : subFolders)
    {
        const auto path = resolvedPath(subFolder);
        if (foldersAbove.contains(path))
            continue; // a link back up the tree would list the same presets again and again

        PresetFolderContents child;
        child.name = subFolder.getFileName();
        foldersAbove.add(path);
        scanInto(child, subFolder, pattern, depth + 1, foldersAbove);
        foldersAbove.remove(foldersAbove.size() - 1);
        contents.subFolders.push_back(std::move(child));
    }
}

void PresetFolderScanner::sortNaturally(juce::Array<juce::File>& files)
{
    // Names taken once: the comparison runs n log n times.
    struct Named
    {
        juce::String name;
        juce::File file;
    };
    std::vector<Named> named;
    named.reserve(static_cast<size_t>(files.size()));
    for (const auto& file : files)
        named.push_back({file.getFileName(), file});

    std::sort(named.begin(), named.end(),
              [](const Named& a, const Named& b) { return a.name.compareNatural(b.name, false) < 0; });

    files.clearQuick();
    for (auto& entry : named)
        files.add(std::move(entry.file));
}

bool PresetFolderScanner::isBrokenLink(const juce::DirectoryEntry& entry)
{
    // The iterator reports an entry it cannot follow as empty: only empty entries are looked at
    // again, so the scan stays one read of the folder.
    return entry.getFileSize() == 0 && !entry.getFile().existsAsFile();
}

juce::String PresetFolderScanner::resolvedPath(const juce::File& folder)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(folder.getFullPathName().toRawUTF8(), nullptr), &std::free);
    if (resolved != nullptr)
        return juce::String::fromUTF8(resolved.get());
#endif
    return folder.getLinkedTarget().getFullPathName();
}
} // namespace Zemvia
