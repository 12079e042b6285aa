/*
 * Classifies a path from its records alone, never opening it: lstat says whether it is a link,
 * stat then follows the link, and the device and inode become its identity.
 */
#include "ui/presets/DiskEntry.h"

#include <sys/stat.h>

namespace Zemvia
{
DiskEntry DiskEntry::of(const juce::File& file)
{
    const auto path = file.getFullPathName().toRawUTF8();
    DiskEntry entry;
    struct stat info = {};
    if (::lstat(path, &info) != 0)
        return entry;

    entry.isLink = S_ISLNK(info.st_mode);
    // A link whose stat fails comes back with isLink true and kind still missing.
    if (entry.isLink && ::stat(path, &info) != 0)
        return entry; // a link that leads nowhere

    if (S_ISREG(info.st_mode))
        entry.kind = Kind::regularFile;
    else if (S_ISDIR(info.st_mode))
        entry.kind = Kind::folder;
    else
        entry.kind = Kind::other;
    entry.identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    return entry;
}
} // namespace Zemvia
