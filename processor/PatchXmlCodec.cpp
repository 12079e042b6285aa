#include "PatchXmlCodec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>

juce::String PatchXmlCodec::encodeValue(const ParameterInfo& info, float value)
{
    if (info.maxValue == 0)
        return value > 0.0f ? "true" : "false";

    if (info.isInteger)
        return juce::String(juce::roundToInt(static_cast<float>(info.maxValue) * value));

    return juce::String(value, 5);
}

std::optional<float> PatchXmlCodec::decodeValue(const ParameterInfo& info, const juce::String& text)
{
    if (info.maxValue == 0)
        return text.trim() == "true" ? 1.0f : 0.0f;

    if (info.maxValue < 0)
        return std::nullopt;

    const float number = text.getFloatValue();
    const float divisor =
        info.isInteger ? static_cast<float>(info.maxValue) + 0.000001f : static_cast<float>(info.maxValue);
    const float value = number / divisor;

    if (!std::isfinite(number) || !std::isfinite(value))
        return std::nullopt;

    return juce::jlimit(0.0f, 1.0f, value);
}

std::unique_ptr<juce::XmlElement> PatchXmlCodec::parseExternalText(const juce::String& text,
                                                                   juce::int64 maxBytes)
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

std::unique_ptr<juce::XmlElement> PatchXmlCodec::parseStateChunk(const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > maxStateChunkBytes + 9)
        return nullptr;

    if (juce::ByteOrder::littleEndianInt(data) != magicXmlNumber)
        return nullptr;

    // A chunk whose header promises more text than it carries was cut short: refused, even
    // when the part that arrived happens to parse.
    const auto stringLength =
        static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (stringLength <= 0 || stringLength > sizeInBytes - 8)
        return nullptr;

    const auto* textStart = static_cast<const char*>(data) + 8;
    if (!isWellFormedText(textStart, static_cast<size_t>(stringLength)))
        return nullptr;

    const auto text = juce::String::fromUTF8(textStart, stringLength);
    if (!isAcceptableXmlText(text))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary(data, sizeInBytes);
}

bool PatchXmlCodec::isWellFormedText(const char* bytes, size_t numBytes)
{
    // The framework's string and XML code walk UTF-8 without bounds checks: malformed sequences
    // or an embedded NUL would let them read past the end of the data.
    return std::memchr(bytes, 0, numBytes) == nullptr &&
           juce::CharPointer_UTF8::isValidString(bytes, static_cast<int>(numBytes));
}

bool PatchXmlCodec::isAcceptableXmlText(const juce::String& text)
{
    return !hasUnsafeDocumentType(text) && !hasProcessingInstructionInBody(text) &&
           !exceedsNestingDepth(text, maxNestingDepth);
}

bool PatchXmlCodec::hasProcessingInstructionInBody(const juce::String& text)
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

bool PatchXmlCodec::hasUnsafeDocumentType(const juce::String& text)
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

bool PatchXmlCodec::exceedsNestingDepth(const juce::String& text, int maxDepth)
{
    // A rough scan of the markup: start tags open a level unless they close themselves, end tags
    // close one. Comments, processing instructions, declarations and CDATA sections are skipped.
    // It may overestimate the depth of odd documents, never underestimate it.
    auto p = text.getCharPointer();
    int depth = 0;

    auto skipPast = [&p](const char* terminator)
    {
        const auto length = static_cast<int>(std::strlen(terminator));
        while (!p.isEmpty())
        {
            if (p.compareUpTo(juce::CharPointer_ASCII(terminator), length) == 0)
            {
                p += length;
                return;
            }
            ++p;
        }
    };

    while (!p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        ++p;
        if (*p == '/')
        {
            depth = juce::jmax(0, depth - 1);
            skipPast(">");
        }
        else if (p.compareUpTo(juce::CharPointer_ASCII("!--"), 3) == 0)
        {
            skipPast("-->");
        }
        else if (p.compareUpTo(juce::CharPointer_ASCII("![CDATA["), 8) == 0)
        {
            skipPast("]]>");
        }
        else if (*p == '?')
        {
            skipPast("?>");
        }
        else if (*p == '!')
        {
            skipPast(">");
        }
        else
        {
            // A start tag: find its end outside quoted attribute values.
            juce::juce_wchar quote = 0;
            juce::juce_wchar previous = 0;
            while (!p.isEmpty())
            {
                const auto c = *p;
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
                previous = c;
                ++p;
            }

            if (previous != '/' && ++depth > maxDepth)
                return true;

            if (!p.isEmpty())
                ++p;
        }
    }

    return false;
}
