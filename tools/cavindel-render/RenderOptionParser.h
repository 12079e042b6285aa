#pragma once

#include "RenderOptions.h"

// Turns the command line into RenderOptions. Checks everything that can be checked without the
// processor (numbers, ranges, the shape of "name=value"); parameter names and values are checked
// later against the processor's own parameters by ParameterValueParser.
class RenderOptionParser
{
public:
    struct Result
    {
        RenderOptions options;
        juce::String error; // empty when the command line was understood

        bool ok() const { return error.isEmpty(); }
    };

    // args are the arguments after the program name.
    static Result parse(const juce::StringArray& args);

    // The --help text.
    static juce::String usage();

    static constexpr int maxBlockSize = 65536;
    static constexpr double minTempoBpm = 1.0;
    static constexpr double maxTempoBpm = 999.0;
    static constexpr double maxTailSeconds = 60.0;
};
