/*
 * Reads and parses outside XML: readFile reads through RegularFileReader and keeps its refusal and
 * system error, while parseBytes and parseText keep only the tree. All three meet in parse, which
 * refuses null, empty or oversize input before expat sees it. parse passes the class's limits and
 * the caller's value cap to ExpatXmlParser and turns its outcome into a Refusal.
 */
#include "SafeXmlReader.h"

#include "ExpatXmlParser.h"
#include "RegularFileReader.h"

namespace Zemvia
{
struct SafeXmlReader::Parsed
{
    std::unique_ptr<juce::XmlElement> xml;
    // Starts as notXml, so every early return and the notXml outcome report that reason without
    // assigning it.
    Refusal refusal = Refusal::notXml;
};

SafeXmlReader::FileResult SafeXmlReader::readFile(const juce::File& file, juce::int64 maxBytes,
                                                  size_t maxValueBytes)
{
    FileResult result;
    const auto read = RegularFileReader::read(file, maxBytes);
    // A refused read stops here with xml null; the reader's refusal and the system's reason are
    // passed on unchanged.
    if (!read.ok())
    {
        result.refusal = read.refusal;
        result.openError = read.error;
        return result;
    }

    auto parsed = parse(read.bytes.data(), read.bytes.size(), maxBytes, maxValueBytes);
    result.xml = std::move(parsed.xml);
    result.refusal = parsed.refusal;
    return result;
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::parseBytes(const void* data, size_t numBytes,
                                                            juce::int64 maxBytes, size_t maxValueBytes)
{
    return parse(data, numBytes, maxBytes, maxValueBytes).xml;
}

std::unique_ptr<juce::XmlElement> SafeXmlReader::parseText(const juce::String& text, juce::int64 maxBytes,
                                                           size_t maxValueBytes)
{
    return parse(text.toRawUTF8(), text.getNumBytesAsUTF8(), maxBytes, maxValueBytes).xml;
}

SafeXmlReader::Parsed SafeXmlReader::parse(const void* data, size_t numBytes, juce::int64 maxBytes,
                                           size_t maxValueBytes)
{
    Parsed parsed;
    // No parse is attempted on these; for example, 5000 bytes with maxBytes 4096 returns a null
    // tree refused as notXml.
    if (data == nullptr || numBytes == 0 || static_cast<juce::int64>(numBytes) > maxBytes)
        return parsed;

    const ExpatXmlParser::Limits limits{maxNestingDepth, maxDistinctNames, maxAttributesPerElement,
                                        maxValueBytes, maxElements};
    auto result = ExpatXmlParser::parse(data, numBytes, limits);
    // Only a parsed outcome yields a tree and Refusal::none; notText is passed on and notXml keeps
    // the default.
    switch (result.outcome)
    {
        case ExpatXmlParser::Outcome::parsed:
            parsed.xml = std::move(result.xml);
            parsed.refusal = Refusal::none;
            break;
        case ExpatXmlParser::Outcome::notText:
            parsed.refusal = Refusal::notText;
            break;
        case ExpatXmlParser::Outcome::notXml:
            break;
    }
    return parsed;
}
} // namespace Zemvia
