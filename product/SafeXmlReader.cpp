#include "SafeXmlReader.h"

#include "XmlNestingBound.h"

#include <cstring>

namespace Zemvia
{
SafeXmlReader::FileResult SafeXmlReader::readFile(const juce::File& file, juce::int64 maxBytes)
{
    FileResult result;
    auto refuse = [&result](Refusal refusal)
    {
        result.refusal = refusal;
        return std::move(result);
    };

    if (file.isDirectory())
        return refuse(Refusal::isFolder);
    if (!file.existsAsFile())
        return refuse(Refusal::missing);
    if (file.getSize() > maxBytes)
        return refuse(Refusal::tooLarge);

    juce::FileInputStream stream(file);
    if (stream.failedToOpen())
    {
        result.openError = stream.getStatus().getErrorMessage();
        return refuse(Refusal::unreadable);
    }

    // One byte more than allowed, so that a file that grew since getSize is still refused.
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock(bytes, static_cast<juce::pointer_sized_int>(maxBytes + 1));
    if (static_cast<juce::int64>(bytes.getSize()) > maxBytes)
        return refuse(Refusal::tooLarge);

    // The framework's text and XML code trust their input to be valid UTF-8 and can read past
    // the end of a malformed sequence, so anything else is refused before it is decoded.
    if (!isWellFormedText(static_cast<const char*>(bytes.getData()), bytes.getSize()))
        return refuse(Refusal::notText);

    result.xml = parseText(bytes.toString(), maxBytes);
    if (result.xml == nullptr)
        return refuse(Refusal::notXml);
    return result;
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::parseText(const juce::String& text, juce::int64 maxBytes)
{
    if (text.isEmpty() || static_cast<juce::int64>(text.getNumBytesAsUTF8()) > maxBytes)
        return nullptr;

    if (!isAcceptableXmlText(text))
        return nullptr;

    juce::XmlDocument document(text);
    // No input source: a reference to another file can never be resolved.
    document.setInputSource(nullptr);
    return document.getDocumentElement();
}

bool SafeXmlReader::isWellFormedText(const char* bytes, size_t numBytes)
{
    // The framework's string and XML code walk UTF-8 without bounds checks: malformed sequences
    // or an embedded NUL would let them read past the end of the data.
    return std::memchr(bytes, 0, numBytes) == nullptr &&
           juce::CharPointer_UTF8::isValidString(bytes, static_cast<int>(numBytes));
}

bool SafeXmlReader::isAcceptableXmlText(const juce::String& text)
{
    return !hasUnsafeDocumentType(text) && !hasProcessingInstructionInBody(text) &&
           XmlNestingBound::isWithin(text, maxNestingDepth);
}

bool SafeXmlReader::hasProcessingInstructionInBody(const juce::String& text)
{
    // The framework's XML parser never returns from text followed by a processing instruction
    // inside an element ("<a>x<?p?>y</a>"): a corrupt chunk or preset would hang the host. Our
    // documents carry only the leading XML declaration, so any other "<?" is refused.
    const auto body = text.trimStart();
    const int first = body.indexOf("<?");
    if (first < 0)
        return false;
    if (first > 0 || !body.startsWith("<?xml"))
        return true;
    return body.indexOf(first + 2, "<?") >= 0;
}

bool SafeXmlReader::hasUnsafeDocumentType(const juce::String& text)
{
    // Entity declarations may appear only inside a document type declaration, and only an
    // internal subset ('[') or an external identifier (SYSTEM, PUBLIC) can define or fetch
    // anything. A bare <!DOCTYPE name> is harmless; everything else is refused.
    if (text.containsIgnoreCase("<!ENTITY"))
        return true;

    for (int start = text.indexOfIgnoreCase("<!DOCTYPE"); start >= 0;
         start = text.indexOfIgnoreCase(start + 1, "<!DOCTYPE"))
    {
        const auto end = text.indexOfChar(start, '>');
        const auto declaration = end >= 0 ? text.substring(start, end) : text.substring(start);
        if (declaration.containsChar('[') || declaration.containsIgnoreCase("SYSTEM") ||
            declaration.containsIgnoreCase("PUBLIC"))
            return true;
    }

    return false;
}
} // namespace Zemvia
