#pragma once

#include <juce_core/juce_core.h>

// The lengths the file system takes for a name, found for the folder a file is to be written in.
// A name too long is only refused when the finished file is moved into place, after all the work;
// the render looks before it starts.
class NameLimit
{
public:
    // Why no file can be written under this name (its last name or the whole path is too long),
    // or nothing; nothing as well when the folder cannot be asked (it is missing: said elsewhere).
    static juce::String check(const juce::File& file);
};
