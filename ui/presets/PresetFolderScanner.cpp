#include "ui/presets/PresetFolderScanner.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <dirent.h>
#include <stdlib.h>

namespace Zemvia
{
PresetFolderContents PresetFolderScanner::scan(const juce::File& folder, const juce::String& pattern)
{
    return scan(folder, pattern, Limits());
}

PresetFolderContents PresetFolderScanner::scan(const juce::File& folder, const juce::String& pattern,
                                               const Limits& limits)
{
    PresetFolderContents contents;
    contents.name = folder.getFileName();
    const auto root = DiskEntry::of(folder);
    if (!root.isFolder())
        return contents;

    PresetFolderScanner scanner(folder, pattern, limits);
    scanner.enter(root);
    scanner.listFolder(contents, folder, 0);
    scanner.listDeferredLinks();
    scanner.removeUnlisted(contents);
    contents.complete = !scanner.exhausted_;
    return contents;
}

PresetFolderScanner::PresetFolderScanner(const juce::File& root, const juce::String& pattern,
                                         const Limits& limits)
    : pattern_(pattern)
    , limits_(limits)
    , rootPath_(resolvedPath(root))
    , startMs_(juce::Time::getMillisecondCounterHiRes())
    , ignoreCase_(!juce::File::areFileNamesCaseSensitive())
{
}

void PresetFolderScanner::listFolder(PresetFolderContents& contents, const juce::File& folder, int depth)
{
    unlisted_.erase(&contents);
    auto entries = readFolder(folder);
    sortNaturally(entries);

    std::vector<const Named*> subFolders;
    for (const auto& named : entries)
    {
        if (named.entry.isRegularFile())
            contents.presets.add(named.file);
        else if (named.entry.isFolder() && depth < maxDepth &&
                 (!named.entry.isLink || isInsideTree(named.file)))
            subFolders.push_back(&named);
    }

    // All children first: the vector must not move once links to its elements wait for later.
    contents.subFolders.resize(subFolders.size());
    for (size_t i = 0; i < subFolders.size(); ++i)
    {
        auto& child = contents.subFolders[i];
        child.name = subFolders[i]->name;
        unlisted_.insert(&child);
        if (subFolders[i]->entry.isLink)
            deferred_.push_back({&child, subFolders[i]->file, depth + 1});
    }
    for (size_t i = 0; i < subFolders.size() && !exhausted_; ++i)
        if (!subFolders[i]->entry.isLink && enter(subFolders[i]->entry))
            listFolder(contents.subFolders[i], subFolders[i]->file, depth + 1);
}

void PresetFolderScanner::listDeferredLinks()
{
    // In the order met; a link found in a linked folder joins the end of the queue.
    while (!deferred_.empty() && !exhausted_)
    {
        const auto next = deferred_.front();
        deferred_.pop_front();
        if (enter(DiskEntry::of(next.folder)))
            listFolder(*next.contents, next.folder, next.depth);
    }
}

std::vector<PresetFolderScanner::Named> PresetFolderScanner::readFolder(const juce::File& folder)
{
    std::vector<Named> entries;
    struct Closer
    {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    const std::unique_ptr<DIR, Closer> dir(::opendir(folder.getFullPathName().toRawUTF8()));
    if (dir == nullptr)
        return entries;

    while (const auto* record = ::readdir(dir.get()))
    {
        if (!withinTime())
            break;
        const auto name = juce::String::fromUTF8(record->d_name);
        if (name.startsWithChar('.')) // hidden, and the folder itself and its parent
            continue;
        // Other files cost no more than their name: they are not kept, so a folder of samples
        // beside the presets takes neither memory nor a share of the limit.
        if (record->d_type == DT_REG && !matchesPattern(name))
            continue;
        const auto file = folder.getChildFile(name);
        const auto entry = entryOf(file, record->d_type);
        if (!entry.isFolder() && !(entry.isRegularFile() && matchesPattern(name)))
            continue; // a pipe or device, another kind of file, a link that leads nowhere
        if (!keepOneMore())
            break;
        entries.push_back({name, file, entry});
    }
    return entries;
}

DiskEntry PresetFolderScanner::entryOf(const juce::File& file, unsigned char recordType)
{
    // Most file systems name the type in the folder itself: a folder of presets is read without
    // one look-up per file. Folders are looked up for their identity.
    DiskEntry entry;
    switch (recordType)
    {
        case DT_REG:
            entry.kind = DiskEntry::Kind::regularFile;
            return entry;
        case DT_FIFO:
        case DT_SOCK:
        case DT_CHR:
        case DT_BLK:
            entry.kind = DiskEntry::Kind::other;
            return entry;
        default: // a folder, a link, or a file system that does not say
            return DiskEntry::of(file);
    }
}

bool PresetFolderScanner::withinTime()
{
    if (juce::Time::getMillisecondCounterHiRes() - startMs_ > limits_.maxTime.inMilliseconds())
        exhausted_ = true;
    return !exhausted_;
}

bool PresetFolderScanner::keepOneMore()
{
    if (kept_ >= limits_.maxEntries)
        exhausted_ = true;
    else
        ++kept_;
    return !exhausted_;
}

bool PresetFolderScanner::matchesPattern(const juce::String& name) const
{
    return name.matchesWildcard(pattern_, ignoreCase_);
}

bool PresetFolderScanner::enter(const DiskEntry& folder)
{
    return folder.isFolder() && entered_.insert(folder.identity).second;
}

bool PresetFolderScanner::isInsideTree(const juce::File& folder) const
{
    return rootPath_.isNotEmpty() && resolvedPath(folder).startsWith(rootPath_ + "/");
}

void PresetFolderScanner::removeUnlisted(PresetFolderContents& contents) const
{
    // Moving a child keeps the addresses of its own children, which are looked up in turn.
    std::vector<PresetFolderContents> listed;
    for (auto& child : contents.subFolders)
    {
        if (unlisted_.count(&child) != 0)
            continue;
        removeUnlisted(child);
        // After a cut-short scan an empty folder may merely be unread: it is not shown as empty.
        if (exhausted_ && child.presets.isEmpty() && child.subFolders.empty())
            continue;
        listed.push_back(std::move(child));
    }
    contents.subFolders = std::move(listed);
}

void PresetFolderScanner::sortNaturally(std::vector<Named>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const Named& a, const Named& b) { return a.name.compareNatural(b.name, false) < 0; });
}

juce::String PresetFolderScanner::resolvedPath(const juce::File& file)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(file.getFullPathName().toRawUTF8(), nullptr), &std::free);
    return resolved != nullptr ? juce::String::fromUTF8(resolved.get()) : juce::String();
}
} // namespace Zemvia
