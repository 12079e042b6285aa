#pragma once

#include "FileRefusal.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace Zemvia
{
// Reads XML that comes from outside (host chunks, preset files, the settings files) the way every
// such reader must: only from a regular file, with a size cap checked before and during the read
// (see RegularFileReader), and parsed by expat (see ExpatXmlParser) into a tree of bounded depth,
// never by the framework's own parser. What a document means is for its reader to decide.
class SafeXmlReader
{
public:
    // Our documents nest four levels deep; anything much deeper is not ours.
    static constexpr int maxNestingDepth = 32;
    // Our documents use a few dozen names and a dozen attributes on an element at most.
    static constexpr int maxDistinctNames = 1024;
    static constexpr int maxAttributesPerElement = 256;
    // The largest document we write (a host state) holds a few hundred elements.
    static constexpr int maxElements = 10000;
    // The longest attribute value in our patch documents is a file path.
    static constexpr size_t maxAttributeValueBytes = 64 * 1024;

    using Refusal = FileRefusal;

    struct FileResult
    {
        std::unique_ptr<juce::XmlElement> xml; // null when refused
        Refusal refusal = Refusal::none;
        juce::String openError; // the system's reason when the file could not be opened
    };

    // Reads and parses a file of at most maxBytes, also against a file that grows while it is
    // read. Only a regular file is opened, and without waiting: a named pipe or a device never
    // blocks the caller.
    static FileResult readFile(const juce::File& file, juce::int64 maxBytes,
                               size_t maxValueBytes = maxAttributeValueBytes);

    // Parses bytes of at most maxBytes exactly as they are. Null when refused.
    static std::unique_ptr<juce::XmlElement> parseBytes(const void* data, size_t numBytes,
                                                        juce::int64 maxBytes,
                                                        size_t maxValueBytes = maxAttributeValueBytes);

    // Parses the UTF-8 form of text; null when refused. For text already held in a juce::String
    // (which the framework decoded); bytes from outside go to parseBytes undecoded.
    static std::unique_ptr<juce::XmlElement> parseText(const juce::String& text, juce::int64 maxBytes,
                                                       size_t maxValueBytes = maxAttributeValueBytes);

private:
    struct Parsed;
    static Parsed parse(const void* data, size_t numBytes, juce::int64 maxBytes, size_t maxValueBytes);
};
} // namespace Zemvia
