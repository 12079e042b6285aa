#pragma once

#include "product/SafeXmlReader.h"

#include <juce_core/juce_core.h>

#include <memory>

// Reads a preset file (".zcvdp" patch XML text) the way every reader of outside files must: a
// size cap checked before and during the read, the bytes checked to be UTF-8 text, and the text
// parsed without any way to open other files. What the document means is for the processor's
// applyPatchXml to decide.
class PresetFileReader
{
public:
    // Preset files hold a few kilobytes; anything larger is not ours.
    static constexpr juce::int64 maxFileBytes = 1 << 20;

    using Refusal = Zemvia::SafeXmlReader::Refusal;

    struct Result
    {
        std::unique_ptr<juce::XmlElement> patch; // null when refused
        Refusal refusal = Refusal::none;
        juce::String reason; // for people: why it was refused; empty when read

        bool ok() const { return patch != nullptr; }
        // Refused for what it holds (as opposed to being missing or unreadable).
        bool refusedForContent() const { return refusal == Refusal::notText || refusal == Refusal::notXml; }
    };

    static Result read(const juce::File& file);
};
