/*
 * Builds identities from stat and fstat. ofName takes the device and inode of an existing path, or
 * else those of its folder with the last name kept, so a file not yet written still has an
 * identity; any other failure gives an unknown identity. Equality needs both sides known and all
 * three fields equal.
 */
#include "FileIdentity.h"

#include <cerrno>

#include <sys/stat.h>

namespace
{
std::string bytesOf(const juce::File& file)
{
    // The name as the bytes it is: it may not be valid UTF-8.
    return file.getFullPathName().toStdString();
}
} // namespace

FileIdentity::FileIdentity(dev_t device, ino_t inode, std::string entry)
    : known_(true)
    , device_(device)
    , inode_(inode)
    , entry_(std::move(entry))
{
}

FileIdentity FileIdentity::ofDescriptor(int descriptor)
{
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0)
        return {};
    return {status.st_dev, status.st_ino, {}};
}

FileIdentity FileIdentity::ofName(const juce::File& file)
{
    const auto path = bytesOf(file);
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) == 0)
        return {status.st_dev, status.st_ino, {}};
    // An error other than a missing name, such as a refused permission, gives an unknown identity
    // rather than a folder-based one.
    if (errno != ENOENT)
        return {};

    // "/tmp/out.wav" splits into folder "/tmp/" and entry "out.wav", and a bare "out.wav" uses the
    // folder "."; a trailing slash leaves the entry empty, which is unknown.
    const auto slash = path.find_last_of('/');
    const auto entry = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    if (entry.empty() || ::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    return {status.st_dev, status.st_ino, entry};
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    // An unknown identity equals nothing, itself included.
    return known_ && other.known_ && device_ == other.device_ && inode_ == other.inode_ &&
           entry_ == other.entry_;
}
