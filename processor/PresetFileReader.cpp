#include "PresetFileReader.h"

#include "PatchXmlCodec.h"

namespace
{
PresetFileReader::Result refuse(PresetFileReader::Refusal refusal, const juce::String& reason)
{
    PresetFileReader::Result result;
    result.refusal = refusal;
    result.reason = reason;
    return result;
}

PresetFileReader::Result refuseAsTooLarge()
{
    return refuse(PresetFileReader::Refusal::tooLarge,
                  "larger than " + juce::String(PresetFileReader::maxFileBytes / 1024) +
                      " KB, so not a preset document");
}
} // namespace

PresetFileReader::Result PresetFileReader::read(const juce::File& file)
{
    if (file.isDirectory())
        return refuse(Refusal::isFolder, "it is a folder");
    if (!file.existsAsFile())
        return refuse(Refusal::missing, "no such file");
    if (file.getSize() > maxFileBytes)
        return refuseAsTooLarge();

    juce::FileInputStream stream(file);
    if (stream.failedToOpen())
        return refuse(Refusal::unreadable, stream.getStatus().getErrorMessage());

    // One byte more than allowed, so that a file that grew since getSize is still refused.
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock(bytes, static_cast<juce::pointer_sized_int>(maxFileBytes + 1));
    if (static_cast<juce::int64>(bytes.getSize()) > maxFileBytes)
        return refuseAsTooLarge();

    // The framework's text and XML code trust their input to be valid UTF-8 and can read past
    // the end of a malformed sequence, so anything else is refused before it is decoded.
    if (!PatchXmlCodec::isWellFormedText(static_cast<const char*>(bytes.getData()), bytes.getSize()))
        return refuse(Refusal::notText, "not a patch (the file is not UTF-8 text)");

    Result result;
    result.patch = PatchXmlCodec::parseExternalText(bytes.toString(), maxFileBytes);
    if (result.patch == nullptr)
        return refuse(Refusal::notXml, "not a patch (the file is not a usable XML document)");
    return result;
}
