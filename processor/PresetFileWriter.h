#pragma once

#include <juce_core/juce_core.h>

// Saves a patch document as a preset file without ever leaving a half-written one: the text
// goes to a temporary file next to the target, which takes the target's place only when it was
// written completely. An existing file is replaced only when the caller says so. Every failure
// comes back with its reason.
class PresetFileWriter
{
public:
    enum class Existing
    {
        keep,   // an existing file is a failure
        replace // the user agreed to replace it
    };

    enum class Problem
    {
        none,
        alreadyExists,
        isFolder,
        notRegularFile, // a pipe, a socket or a device: nothing a preset takes the place of
        folderMissing,
        folderNotWritable,
        writeFailed,
        replaceFailed
    };

    struct Result
    {
        Problem problem = Problem::none;
        juce::String message; // for people; empty on success

        bool ok() const { return problem == Problem::none; }
    };

    // The checks write makes before it writes anything, for callers that want to fail early.
    static Result check(const juce::File& target, Existing existing);

    static Result write(const juce::XmlElement& patch, const juce::File& target, Existing existing);
};
