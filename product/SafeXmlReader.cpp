#include "SafeXmlReader.h"

#include "ExpatXmlParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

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
} // namespace

struct SafeXmlReader::Parsed
{
    std::unique_ptr<juce::XmlElement> xml;
    Refusal refusal = Refusal::notXml;
};

SafeXmlReader::FileResult SafeXmlReader::readFile(const juce::File& file, juce::int64 maxBytes,
                                                  size_t maxValueBytes)
{
    FileResult result;
    auto refuse = [&result](Refusal refusal)
    {
        result.refusal = refusal;
        return std::move(result);
    };

    // The type is known before anything is opened: opening a named pipe for reading waits for
    // a writer.
    // A pipe, socket or device could block a read forever or never end: it is no more a
    // document than a folder is.
    const juce::String path = file.getFullPathName();
    struct stat info;
    if (::stat(path.toRawUTF8(), &info) != 0)
        return refuse(Refusal::missing);
    if (!S_ISREG(info.st_mode))
        return refuse(Refusal::isFolder);
    if (info.st_size > maxBytes)
        return refuse(Refusal::tooLarge);

    // Without waiting, and checked again on what was opened: the name may meanwhile lead to
    // something else.
    const Descriptor fd(::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
    {
        result.openError = std::strerror(errno);
        return refuse(Refusal::unreadable);
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(Refusal::isFolder);

    // One byte more than allowed, so that a file that grew since it was looked at is still
    // refused.
    std::vector<char> bytes;
    if (!readUpTo(fd.get(), static_cast<size_t>(maxBytes) + 1, bytes))
    {
        result.openError = std::strerror(errno);
        return refuse(Refusal::unreadable);
    }
    if (static_cast<juce::int64>(bytes.size()) > maxBytes)
        return refuse(Refusal::tooLarge);

    auto parsed = parse(bytes.data(), bytes.size(), maxBytes, maxValueBytes);
    result.xml = std::move(parsed.xml);
    result.refusal = parsed.refusal;
    return result;
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::parseBytes(const void* data, size_t numBytes,
                                                            juce::int64 maxBytes, size_t maxValueBytes)
{
    return parse(data, numBytes, maxBytes, maxValueBytes).xml;
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::parseText(const juce::String& text, juce::int64 maxBytes,
                                                           size_t maxValueBytes)
{
    return parse(text.toRawUTF8(), text.getNumBytesAsUTF8(), maxBytes, maxValueBytes).xml;
}

SafeXmlReader::Parsed SafeXmlReader::parse(const void* data, size_t numBytes, juce::int64 maxBytes,
                                           size_t maxValueBytes)
{
    Parsed parsed;
    if (data == nullptr || numBytes == 0 || static_cast<juce::int64>(numBytes) > maxBytes)
        return parsed;

    const ExpatXmlParser::Limits limits{maxNestingDepth, maxDistinctNames, maxAttributesPerElement,
                                        maxValueBytes, maxElements};
    auto result = ExpatXmlParser::parse(data, numBytes, limits);
    switch (result.outcome)
    {
        case ExpatXmlParser::Outcome::parsed:
            parsed.xml = std::move(result.xml);
            parsed.refusal = Refusal::none;
            break;
        case ExpatXmlParser::Outcome::notText:
            parsed.refusal = Refusal::notText;
            break;
        case ExpatXmlParser::Outcome::notXml:
            break;
    }
    return parsed;
}
} // namespace Zemvia
