#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Zemvia
{
// Reads XML that comes from outside (host chunks, preset files, the settings file) the way every
// such reader must: a size cap checked before and during the read, the bytes checked to be UTF-8
// text, and the text parsed without any way to open other files, define entities or nest
// absurdly deep. What a document means is for its reader to decide.
class SafeXmlReader
{
public:
    // Our documents nest four levels deep; the framework's parser recurses once per level, so
    // this also bounds the stack any document can take (see XmlNestingBound).
    static constexpr int maxNestingDepth = 32;

    enum class Refusal
    {
        none,
        missing,
        isFolder,
        unreadable,
        tooLarge,
        notText, // not UTF-8, or holds a NUL byte
        notXml   // empty, not XML, or XML that could reach other files or nest absurdly deep
    };

    struct FileResult
    {
        std::unique_ptr<juce::XmlElement> xml; // null when refused
        Refusal refusal = Refusal::none;
        juce::String openError; // the system's reason when the file could not be opened
    };

    // Reads and parses a file of at most maxBytes, also against a file that grows while it is read.
    static FileResult readFile(const juce::File& file, juce::int64 maxBytes);

    // Parses text: refuses text above the size limit, document type declarations that could pull
    // in other files or define entities, and absurd nesting. The parser is never given a way to
    // open files. Null when the text is refused or not XML.
    static std::unique_ptr<juce::XmlElement> parseText(const juce::String& text, juce::int64 maxBytes);

    // True when the bytes are valid UTF-8 without a NUL, so the framework can walk them safely.
    static bool isWellFormedText(const char* bytes, size_t numBytes);
    // True when the text has no dangerous document type declaration and nests no deeper than
    // maxNestingDepth in a form whose nesting cannot be hidden from the check.
    static bool isAcceptableXmlText(const juce::String& text);
    static bool hasProcessingInstructionInBody(const juce::String& text);

private:
    static bool hasUnsafeDocumentType(const juce::String& text);
};
} // namespace Zemvia
