#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Zemvia
{
// The parsed document of the one preset file whose modified mark the preset list keeps current.
// The list refreshes that mark many times a second while the user moves a control, so the file
// is read (through the processor's preset reader) only when it is new to the cache or when its
// modification time, size or identity on disk has changed since; in between the parsed
// document is reused.
class PresetDocumentCache
{
public:
    PresetDocumentCache() = default;

    // The document of file, or null when the reader refused the file (a refusal is remembered
    // the same way, so a broken file is not read again and again either).
    const juce::XmlElement* get(const juce::File& file);

    // The next get reads the file whatever its stamp says.
    void forget();

private:
    struct Stamp
    {
        juce::String path;
        juce::int64 modified = 0;
        juce::int64 size = -1;
        juce::uint64 identity = 0; // changes when a new file takes the place of the old one

        bool operator==(const Stamp& other) const
        {
            return path == other.path && modified == other.modified && size == other.size &&
                   identity == other.identity;
        }
    };

    static Stamp stampOf(const juce::File& file);

    bool valid_ = false;
    Stamp stamp_;
    std::unique_ptr<juce::XmlElement> document_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetDocumentCache)
};
} // namespace Zemvia
