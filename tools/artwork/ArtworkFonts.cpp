/*
 * Loads three typefaces from font files in one folder at construction and hands out fonts of a
 * requested height from them. A file that cannot be read, or that is empty, leaves its typeface
 * null. isValid reports whether all three loaded, and describeMissing names the failed files
 * together with the folder's path. Callers check these before asking for fonts.
 */
#include "ArtworkFonts.h"

namespace
{
const char* const regularFile = "OpenSans-Regular.ttf";
const char* const semiBoldFile = "OpenSans-Semibold.ttf";
const char* const boldFile = "OpenSans-Bold.ttf";
} // namespace

ArtworkFonts::ArtworkFonts(const juce::File& folder)
    : folder_(folder)
    , regular_(load(folder.getChildFile(regularFile)))
    , semiBold_(load(folder.getChildFile(semiBoldFile)))
    , bold_(load(folder.getChildFile(boldFile)))
{
}

bool ArtworkFonts::isValid() const
{
    return regular_ != nullptr && semiBold_ != nullptr && bold_ != nullptr;
}

juce::String ArtworkFonts::describeMissing() const
{
    juce::StringArray missing;
    if (regular_ == nullptr)
        missing.add(regularFile);
    if (semiBold_ == nullptr)
        missing.add(semiBoldFile);
    if (bold_ == nullptr)
        missing.add(boldFile);
    // With only the bold file failing, the text reads "OpenSans-Bold.ttf not loadable from "
    // followed by the folder's full path.
    return missing.joinIntoString(", ") + " not loadable from " + folder_.getFullPathName();
}

juce::Font ArtworkFonts::regular(float height) const
{
    return make(regular_, height);
}

juce::Font ArtworkFonts::semiBold(float height) const
{
    return make(semiBold_, height);
}

juce::Font ArtworkFonts::bold(float height) const
{
    return make(bold_, height);
}

juce::Typeface::Ptr ArtworkFonts::load(const juce::File& file)
{
    juce::MemoryBlock data;
    // A zero-byte file counts as unloadable, so no typeface is ever made from empty data.
    if (!file.loadFileAsData(data) || data.getSize() == 0)
        return {};
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
}

juce::Font ArtworkFonts::make(const juce::Typeface::Ptr& typeface, float height)
{
    // Checked only in debug builds. Every size used by the artwork must be at least 22.
    jassert(height >= minimumHeight);
    return juce::Font(typeface).withHeight(height);
}
