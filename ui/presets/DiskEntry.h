#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <utility>

namespace Zemvia
{
// What a name on disk is, learned from the file system's records alone. Nothing is opened: a
// pipe, a socket or a device holds up whoever opens it for reading until something writes to it,
// possibly for ever, so the message thread must know what a name is before it reads it.
class DiskEntry
{
public:
    enum class Kind
    {
        missing, // nothing there, or a link that leads nowhere
        regularFile,
        folder,
        other // a pipe, a socket, a device: never read
    };

    // Device and inode: equal for every path that reaches the same file or folder.
    using Identity = std::pair<std::uint64_t, std::uint64_t>;

    // The entry at file; a link is followed to what it leads to, and isLink says so.
    static DiskEntry of(const juce::File& file);

    bool isRegularFile() const { return kind == Kind::regularFile; }
    bool isFolder() const { return kind == Kind::folder; }

    Kind kind = Kind::missing;
    bool isLink = false;
    Identity identity;
};
} // namespace Zemvia
