#pragma once

#include <juce_core/juce_core.h>

namespace Zemvia
{
// A settings file that our reader refused is kept for the user as it was, under a name of its
// own beside it, before anything is written in its place: "<name>.refused", or
// "<name>.refused-2" and so on, never over a file already there. Whatever the name leads to
// (a pipe, a link to a device) is renamed, never opened.
class RefusedFile
{
public:
    // Copies kept side by side at most; a file refused beyond them is left where it is.
    static constexpr int maxCopies = 100;

    // The name it now has, or File() when it could not be renamed (it is then where it was).
    static juce::File setAside(const juce::File& file);

    // The name the n-th copy takes, counting from 1.
    static juce::File copyName(const juce::File& file, int n);
};
} // namespace Zemvia
