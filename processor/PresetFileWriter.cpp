#include "PresetFileWriter.h"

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
} // namespace

PresetFileWriter::Result PresetFileWriter::check(const juce::File& target, Existing existing)
{
    if (target.isDirectory())
        return fail(Problem::isFolder, cannotSave(target) + "it is a folder");
    if (target.exists() && existing == Existing::keep)
        return alreadyExists(target);

    const auto folder = target.getParentDirectory();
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

    // Deleted on the way out unless it has taken the target's place.
    const juce::TemporaryFile temporary(target);
    {
        juce::FileOutputStream stream(temporary.getFile());
        if (stream.failedToOpen())
            return fail(Problem::writeFailed, cannotSave(target) + stream.getStatus().getErrorMessage());

        const bool written = stream.writeText(patch.toString(), false, false, nullptr);
        stream.flush();
        if (!written || stream.getStatus().failed())
        {
            const auto status = stream.getStatus().getErrorMessage();
            return fail(Problem::writeFailed, cannotSave(target) + "writing failed" +
                                                  (status.isEmpty() ? "" : " (" + status + ")"));
        }
    }

    // Checked again right before the rename: another program may have created the file since.
    if (target.exists() && existing == Existing::keep)
        return alreadyExists(target);

    if (!temporary.overwriteTargetFileWithTemporary())
        return fail(Problem::replaceFailed, cannotSave(target) + "the file could not be replaced");
    return {};
}
