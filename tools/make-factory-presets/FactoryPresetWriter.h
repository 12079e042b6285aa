#pragma once

#include "FactoryPresetTable.h"

#include <juce_core/juce_core.h>

// Builds each factory preset the way a user would: a fresh processor, its parameters set as a
// host sets them, then the processor's own preset-file writer.
class FactoryPresetWriter
{
public:
    struct Document
    {
        juce::String fileName; // "<name>.zcvdp"
        juce::String text;     // the whole file, as the processor writes preset files
        juce::String error;    // empty on success

        bool ok() const { return error.isEmpty(); }
    };

    static Document createDocument(const FactoryPreset& preset);

    // Writes every preset of the table into folder (created when missing), each file through a
    // temporary file. The first failure stops and is returned.
    static juce::Result writeAll(const juce::File& folder);

private:
    FactoryPresetWriter() = delete;
};
