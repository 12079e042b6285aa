#include "MissingFileCopier.h"

#include <filesystem>
#include <system_error>

namespace Zemvia
{
namespace
{
// The folder's real location, every link resolved: two ways into one folder give one answer.
std::string realPathOf(const juce::File& folder)
{
    std::error_code error;
    const auto real = std::filesystem::canonical(folder.getFullPathName().toStdString(), error);
    return error ? folder.getFullPathName().toStdString() : real.string();
}
} // namespace

bool MissingFileCopier::copyMissingFiles(const juce::File& source, const juce::File& target)
{
    if (!source.isDirectory())
        return false;

    MissingFileCopier copier;
    return copier.copyFolder(source, target);
}

bool MissingFileCopier::visit(const juce::File& folder)
{
    return visitedFolders_.insert(realPathOf(folder)).second;
}

bool MissingFileCopier::copyFolder(const juce::File& source, const juce::File& target)
{
    if (!visit(source))
        return true; // already copied through another path, or a link back up the tree

    if (target.createDirectory().failed())
        return false;
    // Nothing of the target is ever read as a source, even when a link leads into it.
    visit(target);

    bool complete = true;
    for (const auto& file : source.findChildFiles(juce::File::findFiles, false))
        complete = copyFile(file, target.getChildFile(file.getFileName())) && complete;

    for (const auto& folder : source.findChildFiles(juce::File::findDirectories, false))
        complete = copyFolder(folder, target.getChildFile(folder.getFileName())) && complete;

    return complete;
}

bool MissingFileCopier::copyFile(const juce::File& source, const juce::File& target)
{
    if (target.exists() || target.isSymbolicLink())
        return true; // the user's own, whatever it holds

    // Written under a hidden temporary name first: if the copy is cut short, no partial preset
    // ever appears under the real name (where it would then count as present for good).
    const juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    if (!source.copyFileTo(temporary.getFile()))
        return false;

    // Checked again right before the rename, which would replace a file made in the meantime.
    if (target.exists())
        return true;
    return temporary.getFile().moveFileTo(target);
}
} // namespace Zemvia
