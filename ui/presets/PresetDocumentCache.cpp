/*
 * Rereads a preset file only when its stamp differs from the one kept; otherwise the parsed
 * document from the last read is returned.
 */
#include "ui/presets/PresetDocumentCache.h"

#include "processor/PresetFileReader.h"

namespace Zemvia
{
const juce::XmlElement* PresetDocumentCache::get(const juce::File& file)
{
    const auto stamp = stampOf(file);
    if (!valid_ || !(stamp == stamp_))
    {
        // valid_ turns true even when the reader gives back a null patch.
        document_ = PresetFileReader::read(file).patch;
        stamp_ = stamp;
        valid_ = true;
    }
    return document_.get();
}

void PresetDocumentCache::forget()
{
    valid_ = false;
    document_.reset();
}

PresetDocumentCache::Stamp PresetDocumentCache::stampOf(const juce::File& file)
{
    return {file.getFullPathName(), file.getLastModificationTime().toMilliseconds(), file.getSize(),
            file.getFileIdentifier()};
}
} // namespace Zemvia
