#include "PatchXmlCodec.h"

#include "product/SafeXmlReader.h"

#include <cmath>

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
    const float value = info.normaliseNumber(number);

    if (!std::isfinite(number) || !std::isfinite(value))
        return std::nullopt;

    return juce::jlimit(0.0f, 1.0f, value);
}

std::unique_ptr<juce::XmlElement> PatchXmlCodec::parseStateChunk(const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || sizeInBytes > maxWholeStateChunkBytes)
        return nullptr;

    if (juce::ByteOrder::littleEndianInt(data) != magicXmlNumber)
        return nullptr;

    // A chunk whose header promises more text than it carries was cut short: refused, even
    // when the part that arrived happens to parse.
    const auto stringLength =
        static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (stringLength <= 0 || stringLength > sizeInBytes - 8)
        return nullptr;

    // The framework's own unwrapping (getXmlFromBinary) would decode the text and parse it with
    // its own parser; the bytes go to the safe reader exactly as they came.
    return Zemvia::SafeXmlReader::parseBytes(static_cast<const char*>(data) + 8,
                                             static_cast<size_t>(stringLength), maxStateChunkBytes);
}
