#include "OutputTargets.h"

#include "NameLimit.h"
#include "PresetDocument.h"
#include "ReadOnlyFile.h"
#include "product/ReplacementFile.h"

namespace
{
OutputTargets::Problem unusable(const juce::String& error)
{
    return {error, true};
}

// Why the output cannot be written there, or nothing when it can.
juce::String checkOutput(const juce::File& target)
{
    const auto path = target.getFullPathName();
    if (target.isDirectory())
        return "cannot write " + path + ": it is a folder";
    const auto folder = Zemvia::ReplacementFile::folderOf(target);
    if (!folder.isDirectory())
        return "cannot write " + path + ": the folder " + folder.getFullPathName() + " does not exist";
    const auto tooLong = NameLimit::check(target);
    if (tooLong.isNotEmpty())
        return "cannot write " + path + ": " + tooLong;
    return OutputTargets::refuseToReplace(target);
}
} // namespace

OutputTargets::Problem OutputTargets::checkNames(const RenderOptions& options)
{
    const auto& target = options.outputFile;
    if (target == juce::File())
        return unusable("no output file given");
    // Matched with the dot, as the readers match an input's extension: the match is then made on
    // the name's last bytes alone, which holds for names that are not valid UTF-8 as well.
    if (!target.hasFileExtension(".wav;.wave"))
        return unusable("the output is written as WAV: name it with .wav, not " + target.getFullPathName());
    return {};
}

OutputTargets::Problem OutputTargets::checkDistinct(const RenderOptions& options, const FileIdentity& input)
{
    const auto output = FileIdentity::ofName(options.outputFile);
    if (output == input)
        return unusable(replacesInput);
    if (options.savePresetFile == juce::File())
        return {};
    const auto preset = FileIdentity::ofName(options.savePresetFile);
    if (preset == input || preset == output)
        return unusable(presetNotDistinct);
    return {};
}

OutputTargets::Problem OutputTargets::checkWritable(const RenderOptions& options)
{
    Problem problem;
    problem.error = checkOutput(options.outputFile);
    if (problem.ok() && options.savePresetFile != juce::File())
        problem.error = PresetDocument::checkWritable(options.savePresetFile, options.force);
    return problem;
}

juce::String OutputTargets::refuseToReplace(const juce::File& target)
{
    if (isReadOnlyFile(target))
        return "cannot write " + target.getFullPathName() + ": it exists and is read-only";
    return {};
}
