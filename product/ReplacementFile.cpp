#include "ReplacementFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zemvia
{
namespace
{
std::string bytesOf(const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

std::string folderBytesOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A hidden name of 13 bytes, whatever the target is called; O_EXCL guarantees it is ours.
std::string randomHiddenName()
{
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device source;
    std::string name = ".tmp-";
    for (auto value = source(), i = 0u; i < 8; ++i, value >>= 4)
        name += digits[value & 15];
    return name;
}

// Hands every call to the file it was made for; the file stays with its owner.
class SharedStream final : public juce::OutputStream
{
public:
    explicit SharedStream(ReplacementFile& file)
        : file_(file)
    {
    }

    void flush() override { file_.flush(); }
    bool setPosition(juce::int64 newPosition) override { return file_.setPosition(newPosition); }
    juce::int64 getPosition() override { return file_.getPosition(); }
    bool write(const void* data, size_t numBytes) override { return file_.write(data, numBytes); }

private:
    ReplacementFile& file_;
};
} // namespace

ReplacementFile::ReplacementFile(const juce::File& target)
    : targetPath_(bytesOf(target))
{
    const auto folder = folderBytesOf(targetPath_);
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt)
    {
        temporaryPath_ = folder + "/" + randomHiddenName();
        descriptor_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST)
            break;
    }
    if (descriptor_ < 0)
    {
        fail("cannot create a file in " +
                 juce::String::fromUTF8(folder.data(), static_cast<int>(folder.size())),
             errno);
        temporaryPath_.clear();
    }
}

ReplacementFile::~ReplacementFile()
{
    closeDescriptor();
    removeTemporary();
}

void ReplacementFile::fail(const juce::String& what, int errorNumber)
{
    if (error_.isEmpty())
        error_ = what + " (" + juce::String(std::strerror(errorNumber)) + ")";
}

bool ReplacementFile::write(const void* data, size_t numBytes)
{
    if (descriptor_ < 0 || error_.isNotEmpty())
        return false;
    const auto* bytes = static_cast<const char*>(data);
    while (numBytes > 0)
    {
        const auto written = ::write(descriptor_, bytes, numBytes);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A full disk may take part of a write and refuse the rest with no error at all.
            fail("writing failed", written < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += written;
        numBytes -= static_cast<size_t>(written);
        position_ += written;
    }
    return true;
}

bool ReplacementFile::setPosition(juce::int64 newPosition)
{
    if (descriptor_ < 0 || error_.isNotEmpty())
        return false;
    if (::lseek(descriptor_, static_cast<off_t>(newPosition), SEEK_SET) < 0)
    {
        fail("seeking failed", errno);
        return false;
    }
    position_ = newPosition;
    return true;
}

bool ReplacementFile::isStillNamed() const
{
    struct stat status
    {
    };
    return descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0 && status.st_nlink > 0;
}

bool ReplacementFile::closeDescriptor()
{
    if (descriptor_ < 0)
        return true;
    // Some file systems report a failed write only when the file is closed; close is not
    // repeated after EINTR, as the descriptor is gone either way on Linux.
    const bool closed = ::close(descriptor_) == 0;
    if (!closed)
        fail("closing failed", errno);
    descriptor_ = -1;
    return closed && error_.isEmpty();
}

void ReplacementFile::removeTemporary()
{
    if (!temporaryPath_.empty())
        ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

juce::Result ReplacementFile::commit()
{
    // Brought to the disk before it can take the target's name, so that the rename never puts
    // an empty or partial file in place of a good one; file systems that keep nothing to flush
    // say EINVAL.
    if (descriptor_ >= 0 && error_.isEmpty() && ::fdatasync(descriptor_) != 0 && errno != EINVAL)
        fail("writing to the disk failed", errno);
    const bool closed = closeDescriptor();
    if (temporaryPath_.empty() || !closed || error_.isNotEmpty())
    {
        removeTemporary();
        return juce::Result::fail(error_.isNotEmpty() ? error_ : juce::String("the file was not written"));
    }
    // By the bytes of both names: the framework's own move compares the names as text first,
    // which takes some different names that are not valid UTF-8 for one and then moves nothing.
    if (std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0)
    {
        fail("the finished file could not be moved into place", errno);
        removeTemporary();
        return juce::Result::fail(error_);
    }
    temporaryPath_.clear();
    return juce::Result::ok();
}

std::unique_ptr<juce::OutputStream> ReplacementFile::createSharedStream()
{
    return std::make_unique<SharedStream>(*this);
}

juce::File ReplacementFile::folderOf(const juce::File& file)
{
    const auto folder = folderBytesOf(bytesOf(file));
    return juce::File(juce::String::fromUTF8(folder.data(), static_cast<int>(folder.size())));
}
} // namespace Zemvia
