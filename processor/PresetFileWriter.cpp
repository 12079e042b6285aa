#include "PresetFileWriter.h"

#include "product/FileRefusal.h"
#include "product/ReplacementFile.h"

#include <sys/stat.h>

namespace
{
PresetFileWriter::Result fail(PresetFileWriter::Problem problem, const juce::String& message)
{
    return {problem, message};
}

PresetFileWriter::Result alreadyExists(const juce::File& target)
{
    return fail(PresetFileWriter::Problem::alreadyExists,
                "preset " + target.getFullPathName() + " already exists");
}

juce::String cannotSave(const juce::File& target)
{
    return "cannot save preset " + target.getFullPathName() + ": ";
}

// A pipe, a socket or a device in the target's place, known by what the name leads to: writing
// the preset would put a regular file in its place.
bool isSpecialFile(const juce::File& target)
{
    struct stat info;
    return ::stat(target.getFullPathName().toRawUTF8(), &info) == 0 && !S_ISDIR(info.st_mode) &&
           !S_ISREG(info.st_mode);
}
} // namespace

PresetFileWriter::Result PresetFileWriter::check(const juce::File& target, Existing existing)
{
    if (target.isDirectory())
        return fail(Problem::isFolder,
                    cannotSave(target) + Zemvia::describeFileType(Zemvia::FileRefusal::isFolder));
    if (isSpecialFile(target))
        return fail(Problem::notRegularFile,
                    cannotSave(target) + Zemvia::describeFileType(Zemvia::FileRefusal::notRegularFile));
    if (target.exists() && existing == Existing::keep)
        return alreadyExists(target);

    // Found by bytes: the framework cuts a name that is not valid UTF-8 at the wrong place.
    const auto folder = Zemvia::ReplacementFile::folderOf(target);
    if (!folder.isDirectory())
        return fail(Problem::folderMissing,
                    cannotSave(target) + "the folder " + folder.getFullPathName() + " does not exist");
    if (!folder.hasWriteAccess())
        return fail(Problem::folderNotWritable,
                    cannotSave(target) + "the folder " + folder.getFullPathName() + " is not writable");
    return {};
}

PresetFileWriter::Result PresetFileWriter::write(const juce::XmlElement& patch, const juce::File& target,
                                                 Existing existing)
{
    auto result = check(target, existing);
    if (!result.ok())
        return result;

    // Removed on the way out unless it has taken the target's place.
    Zemvia::ReplacementFile temporary(target);
    if (!temporary.openedOk())
        return fail(Problem::writeFailed, cannotSave(target) + temporary.error());

    if (!temporary.writeText(patch.toString(), false, false, nullptr))
        return fail(Problem::writeFailed, cannotSave(target) + temporary.error());

    // Checked again right before the rename: another program may have created the file since.
    if (target.exists() && existing == Existing::keep)
        return alreadyExists(target);

    const auto committed = temporary.commit();
    if (committed.failed())
        return fail(Problem::replaceFailed, cannotSave(target) + committed.getErrorMessage());
    return {};
}
