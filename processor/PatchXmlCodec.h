#pragma once

#include "ParameterInfo.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Text forms of the patch XML and the unwrapping of host chunks, parsed by the shared safe XML
// reader. The document structure itself is built and read by the processor.
class PatchXmlCodec
{
public:
    // A host state holds 24 sets of values; leave ample room but refuse absurd chunks.
    static constexpr int maxStateChunkBytes = 8 << 20;
    // The whole chunk: the framework's 8-byte header, the text and the text's closing NUL.
    static constexpr int maxWholeStateChunkBytes = maxStateChunkBytes + 9;

    // The Value element's text for a normalised value.
    static juce::String encodeValue(const ParameterInfo& info, float value);

    // The normalised value of a Value element's text, limited to 0..1; nothing when the text
    // gives a number that is not finite (such values never reach a parameter or a slot).
    static std::optional<float> decodeValue(const ParameterInfo& info, const juce::String& text);

    // Unwraps the framework's binary XML chunk (as written by copyXmlToBinary) and parses it with
    // the safe XML reader; null for anything that is not such a chunk.
    static std::unique_ptr<juce::XmlElement> parseStateChunk(const void* data, int sizeInBytes);
};
