#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Reading and writing preset documents (".zcvdp" patch XML) for the render tool, through the
// processor's own patch functions.
class PresetDocument
{
public:
    struct Result
    {
        juce::String error;   // the reason the document was refused; empty when it was applied
        juce::String warning; // applied, but something the user should know

        bool ok() const { return error.isEmpty(); }
    };

    // Preset files are small; anything larger is refused before it is read.
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;

    // Applies a preset document in preset mode to the live channel of the current program.
    static Result apply(juce::AudioProcessor& processor, const juce::File& file);

    // Applies preset text that is already in memory (what apply does after reading the file).
    static Result applyText(juce::AudioProcessor& processor, const juce::String& text);

    // Writes the live settings as a preset document. An existing file is replaced only with
    // overwrite set; the text goes to a temporary file first, so a failed write leaves no
    // half-written preset behind.
    static Result save(juce::AudioProcessor& processor, const juce::File& file, bool overwrite);

    // The checks save makes before it writes anything, for callers that want to fail early.
    static juce::String checkWritable(const juce::File& file, bool overwrite);
};
