#include "ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace
{
juce::File createUniqueFolder(const juce::String& prefix, const juce::File& parent)
{
    const auto where =
        parent != juce::File() ? parent : juce::File::getSpecialLocation(juce::File::tempDirectory);
    std::string pattern = where.getChildFile(prefix + "-XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder in " +
                                 where.getFullPathName().toStdString() + ": " + std::strerror(errno));
    return juce::File(juce::CharPointer_UTF8(pattern.c_str()));
}
} // namespace

ScratchFolder::ScratchFolder(const juce::String& prefix, const juce::File& parent)
    : folder_(createUniqueFolder(prefix, parent))
{
}

ScratchFolder::~ScratchFolder()
{
    // Tests make folders read-only on purpose; give the permission back so all of it goes.
    folder_.setReadOnly(false, true);
    folder_.deleteRecursively();
}

juce::StringArray ScratchFolder::fileNames() const
{
    juce::StringArray names;
    for (const auto& f : folder_.findChildFiles(juce::File::findFilesAndDirectories, false, "*",
                                                juce::File::FollowSymlinks::no))
        names.add(f.getFileName());
    names.sort(false);
    return names;
}
