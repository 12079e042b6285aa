/*
 * Checks the file's last name against the limit pathconf gives for its folder, then the whole path
 * against PATH_MAX, all counted in bytes.
 */
#include "NameLimit.h"

#include "product/ReplacementFile.h"

#include <climits>
#include <string>

#include <unistd.h>

juce::String NameLimit::check(const juce::File& file)
{
    // By bytes: a name may not be valid UTF-8, and the limits count bytes.
    const auto path = file.getFullPathName().toStdString();
    const auto folder = Zemvia::ReplacementFile::folderOf(file);
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken
    // as the name.
    const auto name = path.substr(path.find_last_of('/') + 1);

    const long maxName = ::pathconf(folder.getFullPathName().toStdString().c_str(), _PC_NAME_MAX);
    // pathconf gives -1 when there is no limit or the folder cannot be asked, and then this check
    // is skipped.
    if (maxName > 0 && name.size() > static_cast<size_t>(maxName))
        return "its name is " + juce::String(static_cast<juce::int64>(name.size())) +
               " bytes long; a name in " + folder.getFullPathName() + " may have at most " +
               juce::String(maxName);

    // PATH_MAX counts the terminating zero.
    if (path.size() >= static_cast<size_t>(PATH_MAX))
        return "its full name is " + juce::String(static_cast<juce::int64>(path.size())) +
               " bytes long; the system takes at most " + juce::String(PATH_MAX - 1);
    return {};
}
