/*
 * Owns one fresh test folder: the constructor creates it through createUniqueFolder, which throws
 * on failure, so no object exists without its folder. The destructor removes the folder and
 * everything in it, and fileNames lists what lies directly inside.
 */
#include "ScratchFolder.h"
#include "UniqueFolder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace
{
juce::File createUniqueFolder(const juce::String& prefix, const juce::File& parent)
{
    // A default juce::File means no parent was given, so the temporary folder is used.
    const auto where =
        parent != juce::File() ? parent : juce::File::getSpecialLocation(juce::File::tempDirectory);
    const auto path = uniquefolder::create(where.getFullPathName().toStdString(), prefix.toStdString());
    // An empty path means mkdtemp failed; errno holds its reason for the message.
    if (path.empty())
        throw std::runtime_error("cannot create a scratch folder in " +
                                 where.getFullPathName().toStdString() + ": " + std::strerror(errno));
    return juce::File(juce::CharPointer_UTF8(path.c_str()));
}
} // namespace

ScratchFolder::ScratchFolder(const juce::String& prefix, const juce::File& parent)
    : folder_(createUniqueFolder(prefix, parent))
{
}

ScratchFolder::~ScratchFolder()
{
    uniquefolder::remove(folder_.getFullPathName().toStdString());
}

juce::StringArray ScratchFolder::fileNames() const
{
    juce::StringArray names;
    for (const auto& f : folder_.findChildFiles(juce::File::findFilesAndDirectories, false, "*",
                                                juce::File::FollowSymlinks::no))
        names.add(f.getFileName());
    // A case-sensitive sort gives a fixed order, so a test can compare the result with an expected
    // StringArray.
    names.sort(false);
    return names;
}
