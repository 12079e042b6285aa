#include "RegularFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zemvia
{
namespace
{
// Closes a file descriptor when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : fd_(fd)
    {
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

// Reads at most limit bytes; false when reading fails.
bool readUpTo(int fd, size_t limit, std::vector<char>& bytes)
{
    constexpr size_t step = 64 * 1024;
    size_t done = 0;
    while (done < limit)
    {
        bytes.resize(std::min(limit, done + step));
        const auto got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            bytes.resize(done);
            return got == 0;
        }
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return true;
}

RegularFileReader::Refusal refusalForType(mode_t mode)
{
    if (S_ISDIR(mode))
        return RegularFileReader::Refusal::isFolder;
    return S_ISREG(mode) ? RegularFileReader::Refusal::none : RegularFileReader::Refusal::notRegularFile;
}
} // namespace

RegularFileReader::Result RegularFileReader::read(const juce::File& file, juce::int64 maxBytes)
{
    Result result;
    auto refuse = [&result](Refusal refusal)
    {
        result.bytes.clear();
        result.refusal = refusal;
        return std::move(result);
    };

    // The type is known before anything is opened: opening a named pipe for reading waits for
    // a writer.
    const juce::String path = file.getFullPathName();
    struct stat info;
    if (::stat(path.toRawUTF8(), &info) != 0)
        return refuse(Refusal::missing);
    if (const auto refusal = refusalForType(info.st_mode); refusal != Refusal::none)
        return refuse(refusal);
    if (info.st_size > maxBytes)
        return refuse(Refusal::tooLarge);

    const Descriptor fd(::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
    {
        result.error = std::strerror(errno);
        return refuse(Refusal::unreadable);
    }
    if (::fstat(fd.get(), &info) != 0)
    {
        result.error = std::strerror(errno);
        return refuse(Refusal::unreadable);
    }
    if (const auto refusal = refusalForType(info.st_mode); refusal != Refusal::none)
        return refuse(refusal);

    // One byte more than allowed, so that a file that grew since it was looked at is still
    // refused.
    if (!readUpTo(fd.get(), static_cast<size_t>(maxBytes) + 1, result.bytes))
    {
        result.error = std::strerror(errno);
        return refuse(Refusal::unreadable);
    }
    if (static_cast<juce::int64>(result.bytes.size()) > maxBytes)
        return refuse(Refusal::tooLarge);
    return result;
}
} // namespace Zemvia
