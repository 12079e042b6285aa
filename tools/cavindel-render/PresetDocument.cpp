/*
 * Connects the render tool to the processor's preset reader, writer and patch functions, and puts
 * their outcomes in the tool's words with the file's path added. apply reads the document first,
 * then needs the processor to be a FondrelCavindelAudioProcessor, and maps the patch result it
 * gets back to an error or a warning. save runs checkWritable's checks again right before writing,
 * then writes the live settings. Both refuse any other processor type.
 */
#include "PresetDocument.h"

#include "KeptFileMode.h"
#include "NameLimit.h"
#include "ReadOnlyFile.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "processor/PatchLoadResult.h"
#include "processor/PresetFileReader.h"
#include "processor/PresetFileWriter.h"

namespace
{
FondrelCavindelAudioProcessor* asCavindel(juce::AudioProcessor& processor)
{
    return dynamic_cast<FondrelCavindelAudioProcessor*>(&processor);
}

// Maps the overwrite flag onto the writer's policy for a file that already exists.
PresetFileWriter::Existing existingFor(bool overwrite)
{
    return overwrite ? PresetFileWriter::Existing::replace : PresetFileWriter::Existing::keep;
}

juce::String describe(const PresetFileWriter::Result& result)
{
    // Only an existing file gets the hint about --force; every other problem is passed on as the
    // writer states it.
    if (result.problem == PresetFileWriter::Problem::alreadyExists)
        return result.message + "; add --force to replace it";
    return result.message;
}

// What the processor made of the document, in the tool's words.
PresetDocument::Result describe(PatchLoadResult loaded)
{
    PresetDocument::Result result;
    // A preset from a newer version is still applied and reported as a warning only; each other
    // case except presetApplied is an error.
    switch (loaded)
    {
        case PatchLoadResult::presetApplied:
            break;
        case PatchLoadResult::presetFromNewerVersion:
            result.warning = "made by a newer version of Fondrel Cavindel; applied, but some settings may "
                             "not have come across";
            break;
        case PatchLoadResult::wrongProduct:
            result.error = "a preset of another product";
            break;
        case PatchLoadResult::notAPatch:
        // A plain state restore is not a preset document, so it is refused like anything else that
        // is not a patch.
        case PatchLoadResult::stateRestored:
            result.error = "not a patch (no Fondrel Cavindel preset document)";
            break;
    }
    return result;
}
} // namespace

PresetDocument::Result PresetDocument::apply(juce::AudioProcessor& processor, const juce::File& file)
{
    Result result;
    const auto path = file.getFullPathName();

    // The file is read before the processor type is checked, so a missing or broken document is
    // reported first.
    const auto read = PresetFileReader::read(file);
    if (!read.ok())
    {
        // Separates a document that was read but refused for what it holds from one that could not
        // be read at all.
        result.error = read.refusedForContent() ? "preset " + path + " refused: " + read.reason
                                                : "cannot read preset " + path + ": " + read.reason;
        return result;
    }

    auto* cavindel = asCavindel(processor);
    if (cavindel == nullptr)
    {
        result.error = "this processor does not read preset documents";
        return result;
    }

    // The processor's return code is cast to PatchLoadResult and turned into a whole new Result,
    // which replaces the one above.
    result = describe(static_cast<PatchLoadResult>(cavindel->applyPatchXml(read.patch.get(), true)));
    if (!result.ok())
        result.error = "preset " + path + " refused: " + result.error;
    else if (result.warning.isNotEmpty())
        result.warning = "preset " + path + ": " + result.warning;
    return result;
}

juce::String PresetDocument::checkWritable(const juce::File& file, bool overwrite)
{
    // Checks in order: the writer's own check, a read-only existing file, then the name length;
    // the first problem found is returned.
    const auto problem = describe(PresetFileWriter::check(file, existingFor(overwrite)));
    if (problem.isNotEmpty())
        return problem;
    if (isReadOnlyFile(file))
        return "cannot save preset " + file.getFullPathName() + ": it exists and is read-only";
    const auto tooLong = NameLimit::check(file);
    if (tooLong.isNotEmpty())
        return "cannot save preset " + file.getFullPathName() + ": " + tooLong;
    return {};
}

PresetDocument::Result PresetDocument::save(juce::AudioProcessor& processor, const juce::File& file,
                                            bool overwrite)
{
    Result result;
    // The checks run again here even if a caller ran them earlier, since the file may have changed
    // in between.
    result.error = checkWritable(file, overwrite);
    if (!result.ok())
        return result;

    auto* cavindel = asCavindel(processor);
    if (cavindel == nullptr)
    {
        result.error = "this processor does not write preset documents";
        return result;
    }

    // Built before the write and alive until save returns, so it spans the write.
    const KeptFileMode kept(file);
    result.error =
        describe(PresetFileWriter::write(cavindel->createPatchXml(true), file, existingFor(overwrite)));
    return result;
}
