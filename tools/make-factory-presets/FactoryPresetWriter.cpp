/*
 * Turns each table entry into preset-file text. It sets a fresh processor's parameters by name and
 * then lets the processor write its own preset XML. An unknown name or a value that cannot be
 * parsed stops with an error that names the preset. writeAll stops at the first failure, so
 * presets written before it stay on disk.
 */
#include "FactoryPresetWriter.h"

#include "ParameterValueParser.h"
#include "processor/FondrelCavindelAudioProcessor.h"

FactoryPresetWriter::Document FactoryPresetWriter::createDocument(const FactoryPreset& preset)
{
    Document document;
    document.fileName = preset.name + "." + FondrelCavindelAudioProcessor::presetExtension;

    // A new processor for each preset, so no setting carries over to the next preset and every
    // unset parameter keeps its initial value.
    FondrelCavindelAudioProcessor processor;
    for (const auto& [name, value] : preset.settings)
    {
        auto* parameter = ParameterValueParser::find(processor, name);
        if (parameter == nullptr)
        {
            document.error = preset.name + ": no parameter named " + name;
            return document;
        }
        const auto parsed = ParameterValueParser::parse(*parameter, value, false);
        if (!parsed.ok())
        {
            document.error = preset.name + ": " + parsed.error;
            return document;
        }
        // The parsed value is already normalised to 0..1, the range setValueNotifyingHost takes.
        parameter->setValueNotifyingHost(parsed.normalisedValue);
    }

    document.text = processor.createPatchXml(true).toString();
    return document;
}

juce::Result FactoryPresetWriter::writeAll(const juce::File& folder)
{
    // Also succeeds when the folder already exists.
    const auto created = folder.createDirectory();
    if (created.failed())
        return created;

    for (const auto& preset : FactoryPresetTable::getPresets())
    {
        const auto document = createDocument(preset);
        if (!document.ok())
            return juce::Result::fail(document.error);

        const auto file = folder.getChildFile(document.fileName);
        // The text is written as UTF-8 bytes.
        const auto bytes = document.text.toStdString();
        // The framework writes a hidden temporary file and renames it over the old one.
        if (!file.replaceWithData(bytes.data(), bytes.size()))
            return juce::Result::fail("cannot write " + file.getFullPathName());
    }
    return juce::Result::ok();
}
