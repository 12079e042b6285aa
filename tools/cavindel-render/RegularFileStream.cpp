/*
 * Opens an input only if it is a regular file, then reads it through that descriptor. open stats
 * the name and refuses anything else, opens the file without blocking, and checks the opened
 * descriptor again before making the stream with its size and identity. read uses pread at a
 * position the stream tracks itself, so setPosition only changes a number.
 */
#include "RegularFileStream.h"

#include "product/FileRefusal.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Zemvia::FileRefusal;

juce::String describeType(mode_t mode)
{
    return Zemvia::describeFileType(S_ISDIR(mode) ? FileRefusal::isFolder : FileRefusal::notRegularFile);
}

juce::String describeFailure(int errorNumber)
{
    // ENOENT gets the tool's own wording; any other errno is shown as the system text.
    return errorNumber == ENOENT ? Zemvia::describeFileType(FileRefusal::missing)
                                 : juce::String(std::strerror(errorNumber));
}
} // namespace

std::unique_ptr<RegularFileStream> RegularFileStream::open(const juce::File& file, juce::String& refusal)
{
    // Looked at before it is opened: opening a device may already do something (a tape rewinds),
    // and a socket cannot be opened at all.
    const auto path = file.getFullPathName().toStdString();
    struct stat status
    {
    };
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(path.c_str(), &status) != 0)
    {
        refusal = describeFailure(errno);
        return {};
    }
    if (!S_ISREG(status.st_mode))
    {
        refusal = describeType(status.st_mode);
        return {};
    }

    // O_NONBLOCK keeps a FIFO that replaced the file after the stat from blocking the open;
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        refusal = describeFailure(errno);
        return {};
    }
    // The name may lead elsewhere between the stat and the open, so the descriptor itself is
    // checked again.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        refusal = describeType(status.st_mode);
        ::close(descriptor);
        return {};
    }
    // The size is taken when the file is opened and does not follow later growth of the file.
    return std::make_unique<RegularFileStream>(Opened{}, descriptor, status.st_size);
}

RegularFileStream::RegularFileStream(Opened, int descriptor, juce::int64 size)
    : descriptor_(descriptor)
    , size_(size)
    , identity_(FileIdentity::ofDescriptor(descriptor))
{
}

RegularFileStream::~RegularFileStream()
{
    ::close(descriptor_);
}

int RegularFileStream::read(void* destBuffer, int maxBytesToRead)
{
    auto* bytes = static_cast<char*>(destBuffer);
    int done = 0;
    while (done < maxBytesToRead)
    {
        // pread reads at an explicit offset and leaves the descriptor's own offset alone; an
        // interrupted call is retried.
        const auto got = ::pread(descriptor_, bytes + done, static_cast<size_t>(maxBytesToRead - done),
                                 static_cast<off_t>(position_ + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // the end of the file, or a fault: what was not read is missing all the same
        done += static_cast<int>(got);
    }
    position_ += done;
    return done;
}

bool RegularFileStream::setPosition(juce::int64 newPosition)
{
    // A negative position is raised to 0; a position past the end is kept, and reads from there
    // return 0 bytes.
    position_ = juce::jmax<juce::int64>(0, newPosition);
    return true;
}
