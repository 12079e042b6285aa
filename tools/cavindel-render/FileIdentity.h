#pragma once

#include <juce_core/juce_core.h>

#include <string>

#include <sys/types.h>

// What a name denotes on the disk, so that two names can be compared by what they stand for and
// not by their text: a folder reached through a link, a hard link, a bind mount or
// /proc/self/cwd all name a file in more ways than one.
//
// A file that exists is known by its device and inode (through links, as opening it would reach
// it). A name that denotes nothing yet is known by the folder it would be made in and its last
// name's bytes, so that two names of one file still to be written are found the same as well.
class FileIdentity
{
public:
    // Known by nothing: equal to no identity, itself included.
    FileIdentity() = default;

    static FileIdentity ofDescriptor(int descriptor);
    static FileIdentity ofName(const juce::File& file);

    bool isKnown() const { return known_; }
    // Whether the name denoted an existing file when it was looked at.
    bool exists() const { return known_ && entry_.empty(); }

    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }

private:
    FileIdentity(dev_t device, ino_t inode, std::string entry);

    bool known_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::string entry_; // the last name in the folder of device_ and inode_; empty for a file
};
