#pragma once

#include <juce_core/juce_core.h>

// The user manual's source (docs/manual/manual.ms) as the tests read it: its sections, and the
// names it quotes (between \(lq and \(rq), which are the texts of menu items, buttons and notices
// that the user meets in the app.
namespace UserManualSource
{
inline juce::String text()
{
    return juce::File(CAVINDEL_SOURCE_DIR).getChildFile("docs/manual/manual.ms").loadFileAsString();
}

// The numbered section of that title, up to the next one.
inline juce::String section(const juce::String& title)
{
    const auto all = text();
    const auto start = all.indexOf(".NH 1\n" + title + "\n");
    if (start < 0)
        return {};
    const auto end = all.indexOf(start + 1, ".NH");
    return all.substring(start, end < 0 ? all.length() : end);
}

// Every quoted name, in order; a name may run over a line break.
inline juce::StringArray quotedNames(const juce::String& source)
{
    const auto joined = source.replace("\n", " ");
    juce::StringArray names;
    for (int from = joined.indexOf("\\(lq"); from >= 0; from = joined.indexOf(from + 1, "\\(lq"))
    {
        const int end = joined.indexOf(from, "\\(rq");
        if (end < 0)
            break;
        names.add(joined.substring(from + 4, end));
    }
    return names;
}
} // namespace UserManualSource
