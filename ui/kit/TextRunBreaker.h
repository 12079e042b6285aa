#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Zemvia
{
// Text for a layout that wraps lines only at spaces, as the framework lays out the title and
// message of its alert windows: a run of characters without a space that is wider than
// maxWidth in font, such as a file's path or a long file name, would run past the edge. Such a
// run gets line breaks, each after the last '/' that keeps its line within maxWidth, else after
// the last character that does. Everything else stays as it is.
class TextRunBreaker
{
public:
    static juce::String breakLongRuns(const juce::String& text, const juce::Font& font, float maxWidth);

private:
    // The run split into lines no wider than maxWidth.
    static juce::String breakRun(juce::String run, const juce::Font& font, float maxWidth);
    // How many characters of run, at least one, fit into maxWidth.
    static int fittingLength(const juce::String& run, const juce::Font& font, float maxWidth);
};
} // namespace Zemvia
