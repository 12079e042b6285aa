#pragma once

#include <juce_graphics/juce_graphics.h>

/** The three Open Sans weights the artwork is set in, loaded from the installed font files. */
class ArtworkFonts
{
public:
    /** Loads OpenSans-Regular, -Semibold and -Bold from the folder; check isValid afterwards. */
    explicit ArtworkFonts(const juce::File& folder);

    bool isValid() const;
    juce::String describeMissing() const;

    juce::Font regular(float height) const;
    juce::Font semiBold(float height) const;
    juce::Font bold(float height) const;

    /** Artwork text is never set smaller than this, so that it reads at half size. */
    static constexpr float minimumHeight = 22.0f;

private:
    static juce::Typeface::Ptr load(const juce::File& file);
    static juce::Font make(const juce::Typeface::Ptr& typeface, float height);

    juce::File folder_;
    juce::Typeface::Ptr regular_, semiBold_, bold_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ArtworkFonts)
};
