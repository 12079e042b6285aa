#pragma once

#include "ParameterInfo.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Text forms of the patch XML and safe parsing of documents that come from outside (host
// chunks and preset files). The document structure itself is built and read by the processor.
class PatchXmlCodec
{
public:
    // A host state holds 24 sets of values; leave ample room but refuse absurd chunks.
    static constexpr int maxStateChunkBytes = 8 << 20;
    // Our documents nest four levels deep; the framework's parser recurses once per level.
    static constexpr int maxNestingDepth = 32;

    // The Value element's text for a normalised value.
    static juce::String encodeValue(const ParameterInfo& info, float value);

    // The normalised value of a Value element's text, limited to 0..1; nothing when the text
    // gives a number that is not finite (such values never reach a parameter or a slot).
    static std::optional<float> decodeValue(const ParameterInfo& info, const juce::String& text);

    // Parses XML text that came from outside: refuses text above the size limit, document type
    // declarations that could pull in other files or define entities, and absurd nesting. The
    // parser is never given a way to open files. Null when the text is refused or not XML.
    static std::unique_ptr<juce::XmlElement> parseExternalText(const juce::String& text,
                                                               juce::int64 maxBytes);

    // Unwraps the framework's binary XML chunk (as written by copyXmlToBinary) with the same
    // checks; null for anything that is not such a chunk.
    static std::unique_ptr<juce::XmlElement> parseStateChunk(const void* data, int sizeInBytes);

    // True when the bytes are valid UTF-8 without a NUL, so the framework can walk them safely.
    static bool isWellFormedText(const char* bytes, size_t numBytes);
    // True when the text has no dangerous document type declaration and nests sanely.
    static bool isAcceptableXmlText(const juce::String& text);
    static bool hasProcessingInstructionInBody(const juce::String& text);

private:
    static bool hasUnsafeDocumentType(const juce::String& text);
    static bool exceedsNestingDepth(const juce::String& text, int maxDepth);
};
