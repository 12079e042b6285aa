#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Preset documents (".zcvdp" patch XML) for the render tool: the processor's own preset file
// reader and writer, its patch functions, and the tool's wording of what went wrong.
class PresetDocument
{
public:
    struct Result
    {
        juce::String error;   // the reason the document was refused; empty when it was applied
        juce::String warning; // applied, but something the user should know

        bool ok() const { return error.isEmpty(); }
    };

    // Applies a preset document in preset mode to the live channel of the current program.
    static Result apply(juce::AudioProcessor& processor, const juce::File& file);

    // Writes the live settings as a preset document. An existing file is replaced only with
    // overwrite set, and then keeps its mode; a failed write leaves no half-written preset behind.
    static Result save(juce::AudioProcessor& processor, const juce::File& file, bool overwrite);

    // The checks save makes before it writes anything, for callers that want to fail early.
    static juce::String checkWritable(const juce::File& file, bool overwrite);
};
