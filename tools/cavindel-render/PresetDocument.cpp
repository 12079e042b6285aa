#include "PresetDocument.h"

#include "processor/FondrelCavindelAudioProcessor.h"
#include "processor/PatchLoadResult.h"
#include "processor/PatchXmlCodec.h"

namespace
{
FondrelCavindelAudioProcessor* asCavindel(juce::AudioProcessor& processor)
{
    return dynamic_cast<FondrelCavindelAudioProcessor*>(&processor);
}
} // namespace

PresetDocument::Result PresetDocument::apply(juce::AudioProcessor& processor, const juce::File& file)
{
    Result result;
    const auto path = file.getFullPathName();

    if (!file.existsAsFile())
    {
        result.error =
            "cannot read preset " + path + ": " + (file.isDirectory() ? "it is a folder" : "no such file");
        return result;
    }
    if (file.getSize() > maxFileBytes)
    {
        result.error = "cannot read preset " + path + ": larger than " + juce::String(maxFileBytes / 1024) +
                       " KB, so not a preset document";
        return result;
    }

    // Read with a size cap (the file may grow between the check and the read) and parse from
    // memory: the document can never pull in other files.
    juce::FileInputStream stream(file);
    if (stream.failedToOpen())
    {
        result.error = "cannot read preset " + path + ": " + stream.getStatus().getErrorMessage();
        return result;
    }
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock(bytes, maxFileBytes + 1);
    if (static_cast<juce::int64>(bytes.getSize()) > maxFileBytes)
    {
        result.error = "cannot read preset " + path + ": larger than " + juce::String(maxFileBytes / 1024) +
                       " KB, so not a preset document";
        return result;
    }

    // The framework's text and XML code trust their input to be valid UTF-8 and can read past
    // the end of a malformed sequence, so anything else (or text with a NUL byte inside) is
    // refused before it is decoded.
    if (!PatchXmlCodec::isWellFormedText(static_cast<const char*>(bytes.getData()), bytes.getSize()))
    {
        result.error = "preset " + path + " refused: not a patch (the file is not UTF-8 text)";
        return result;
    }

    result = applyText(processor, bytes.toString());
    if (!result.ok())
        result.error = "preset " + path + " refused: " + result.error;
    else if (result.warning.isNotEmpty())
        result.warning = "preset " + path + ": " + result.warning;
    return result;
}

PresetDocument::Result PresetDocument::applyText(juce::AudioProcessor& processor, const juce::String& text)
{
    Result result;
    auto* cavindel = asCavindel(processor);
    if (cavindel == nullptr)
    {
        result.error = "this processor does not read preset documents";
        return result;
    }

    // The processor's own reader: no document type that could pull in other files, no nesting
    // deep enough to exhaust the parser's stack.
    const auto xml = FondrelCavindelAudioProcessor::parsePresetText(text);
    if (xml == nullptr)
    {
        result.error = "not a patch (the file is not a usable XML document)";
        return result;
    }

    switch (static_cast<PatchLoadResult>(cavindel->applyPatchXml(xml.get(), true)))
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
        case PatchLoadResult::stateRestored:
            result.error = "not a patch (no Fondrel Cavindel preset document)";
            break;
    }
    return result;
}

juce::String PresetDocument::checkWritable(const juce::File& file, bool overwrite)
{
    const auto path = file.getFullPathName();
    if (file.isDirectory())
        return "cannot save preset " + path + ": it is a folder";
    if (file.exists() && !overwrite)
        return "preset " + path + " already exists; add --force to replace it";
    const auto folder = file.getParentDirectory();
    if (!folder.isDirectory())
        return "cannot save preset " + path + ": the folder " + folder.getFullPathName() + " does not exist";
    if (!folder.hasWriteAccess())
        return "cannot save preset " + path + ": the folder " + folder.getFullPathName() + " is not writable";
    return {};
}

PresetDocument::Result PresetDocument::save(juce::AudioProcessor& processor, const juce::File& file,
                                            bool overwrite)
{
    Result result;
    result.error = checkWritable(file, overwrite);
    if (!result.ok())
        return result;

    auto* cavindel = asCavindel(processor);
    if (cavindel == nullptr)
    {
        result.error = "this processor does not write preset documents";
        return result;
    }

    const auto xml = cavindel->createPatchXml(true);
    const juce::TemporaryFile temporary(file);
    if (!temporary.getFile().replaceWithText(xml.toString()))
    {
        result.error = "cannot save preset " + file.getFullPathName() + ": writing failed";
        return result;
    }
    // Checked again right before the rename: another program may have created the file since.
    if (file.exists() && !overwrite)
    {
        result.error = "preset " + file.getFullPathName() + " already exists; add --force to replace it";
        return result;
    }
    if (!temporary.overwriteTargetFileWithTemporary())
        result.error = "cannot save preset " + file.getFullPathName() + ": the file could not be replaced";
    return result;
}
