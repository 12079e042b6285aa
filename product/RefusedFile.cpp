#include "RefusedFile.h"

#include <cerrno>

#include <unistd.h>

namespace Zemvia
{
namespace
{
// Renames without replacing anything: link() fails when the new name exists, so a file that
// appears there meanwhile is never overwritten. A link is renamed as the link it is.
bool renameWithoutReplacing(const juce::File& from, const juce::File& to)
{
    const auto fromPath = from.getFullPathName();
    const auto toPath = to.getFullPathName();
    if (::link(fromPath.toRawUTF8(), toPath.toRawUTF8()) != 0)
    {
        // A file system without hard links: a plain rename, once the name is seen to be free.
        if (errno == EEXIST || to.exists() || to.isSymbolicLink())
            return false;
        return ::rename(fromPath.toRawUTF8(), toPath.toRawUTF8()) == 0;
    }
    if (::unlink(fromPath.toRawUTF8()) == 0)
        return true;
    ::unlink(toPath.toRawUTF8());
    return false;
}
} // namespace

juce::File RefusedFile::copyName(const juce::File& file, int n)
{
    return file.getSiblingFile(file.getFileName() + ".refused" + (n > 1 ? "-" + juce::String(n) : ""));
}

juce::File RefusedFile::setAside(const juce::File& file)
{
    for (int n = 1; n <= maxCopies; ++n)
    {
        const auto aside = copyName(file, n);
        if (renameWithoutReplacing(file, aside))
            return aside;
        if (!aside.exists() && !aside.isSymbolicLink())
            break; // not for want of a free name: the folder cannot be written
    }
    return {};
}
} // namespace Zemvia
