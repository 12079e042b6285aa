/*
 * Splits text at whitespace, keeping each whitespace character, and passes each space-free run to
 * breakRun, which cuts runs wider than maxWidth using fittingLength's binary search over measured
 * widths.
 */
#include "ui/kit/TextRunBreaker.h"

#include <utility>

namespace Zemvia
{
juce::String TextRunBreaker::breakLongRuns(const juce::String& text, const juce::Font& font, float maxWidth)
{
    // Spaces as the framework's text layout knows them.
    const auto isSpace = [](juce::juce_wchar c) { return juce::CharacterFunctions::isWhitespace(c); };
    juce::String result;
    juce::String run;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (isSpace(*p))
        {
            result << breakRun(std::exchange(run, {}), font, maxWidth);
            result << juce::String::charToString(*p);
        }
        else
        {
            run << juce::String::charToString(*p);
        }
    }
    return result + breakRun(run, font, maxWidth);
}

juce::String TextRunBreaker::breakRun(juce::String run, const juce::Font& font, float maxWidth)
{
    juce::String lines;
    while (font.getStringWidthFloat(run) > maxWidth)
    {
        const int fitting = fittingLength(run, font, maxWidth);
        // Without a slash lastIndexOfChar gives -1, so the cut falls after the fitting prefix;
        // with 6 characters fitting, 'abc/defgh' is cut after 'abc/'.
        const int afterSlash = run.substring(0, fitting).lastIndexOfChar('/') + 1;
        const int length = afterSlash > 0 ? afterSlash : fitting;
        lines << run.substring(0, length) << "\n";
        run = run.substring(length);
    }
    return lines + run;
}

int TextRunBreaker::fittingLength(const juce::String& run, const juce::Font& font, float maxWidth)
{
    // Widths grow with the length: the longest fitting start is found by halving.
    int fits = 1;
    // fits starts at 1 even if one character overflows, so each cut makes progress; tooLong starts
    // at the whole run, which breakRun has already measured as too wide.
    int tooLong = run.length();
    while (tooLong - fits > 1)
    {
        const int middle = (fits + tooLong) / 2;
        if (font.getStringWidthFloat(run.substring(0, middle)) <= maxWidth)
            fits = middle;
        else
            tooLong = middle;
    }
    return fits;
}
} // namespace Zemvia
