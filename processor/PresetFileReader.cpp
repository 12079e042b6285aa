/*
 * Turns the shared safe reader's refusals into preset-specific reasons and hands over the parsed
 * document only when nothing was refused.
 */
#include "PresetFileReader.h"

namespace
{
PresetFileReader::Result refuse(PresetFileReader::Refusal refusal, const juce::String& reason)
{
    // No patch, so ok() is false for every refusal.
    PresetFileReader::Result result;
    result.refusal = refusal;
    result.reason = reason;
    return result;
}

PresetFileReader::Result refuseAsTooLarge()
{
    // The reason quotes the cap in kilobytes: 1 << 20 bytes reads as 1024 KB.
    return refuse(PresetFileReader::Refusal::tooLarge,
                  "larger than " + juce::String(PresetFileReader::maxFileBytes / 1024) +
                      " KB, so not a preset document");
}
} // namespace

PresetFileReader::Result PresetFileReader::read(const juce::File& file)
{
    auto read = Zemvia::SafeXmlReader::readFile(file, maxFileBytes);
    switch (read.refusal)
    {
        case Refusal::none:
            break;
        case Refusal::isFolder:
        case Refusal::notRegularFile:
        case Refusal::missing:
            // The shared wording for a folder, a special file or a missing file.
            return refuse(read.refusal, Zemvia::describeFileType(read.refusal));
        case Refusal::tooLarge:
            return refuseAsTooLarge();
        case Refusal::unreadable:
            return refuse(Refusal::unreadable, read.openError);
        case Refusal::notText:
            return refuse(Refusal::notText, "not a patch (the file is not UTF-8 text)");
        case Refusal::notXml:
            return refuse(Refusal::notXml, "not a patch (the file is not a usable XML document)");
    }

    // Reached only for Refusal::none: refusal stays none and reason empty.
    Result result;
    result.patch = std::move(read.xml);
    return result;
}
