#pragma once

#include "FileIdentity.h"
#include "RenderOptions.h"

// The files a render writes (its WAV file and, when asked, a preset document), checked against
// the disk before any work is done, so that a render is never spent on files that cannot be
// delivered and never writes over its own input.
//
// Names are compared by what they denote (FileIdentity), not by their text: an input reached
// through a linked folder or a hard link is the input all the same.
class OutputTargets
{
public:
    struct Problem
    {
        juce::String error;               // empty when there is none
        bool commandLineUnusable = false; // the command line asks for what cannot be done

        bool ok() const { return error.isEmpty(); }
    };

    static constexpr const char* replacesInput = "the output file would replace the input file";
    static constexpr const char* presetNotDistinct =
        "--save-preset must name a file other than the input and the output";

    // What the names alone show: an output that is not named as a WAV file.
    static Problem checkNames(const RenderOptions& options);

    // Whether the output or the preset is the opened input, or the two are one file, under any
    // names. input is unknown for the built-in signal.
    static Problem checkDistinct(const RenderOptions& options, const FileIdentity& input);

    // Whether the output and the preset can be written where they are named.
    static Problem checkWritable(const RenderOptions& options);

    // Why an existing output may not be replaced, or nothing. Checked again at the end: the file
    // may have been made read-only during the render.
    static juce::String refuseToReplace(const juce::File& target);
};
