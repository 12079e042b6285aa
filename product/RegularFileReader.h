#pragma once

#include "FileRefusal.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace Zemvia
{
// Reads the whole of a file the user or a host points at, as long as it is a regular file of at
// most a given size. Nothing else is opened: a named pipe would wait for a writer and a device
// may never end. What is opened is opened without waiting and checked again by its descriptor,
// since the name may lead elsewhere by then; a file that grows while it is read is refused too.
class RegularFileReader
{
public:
    // Never notText nor notXml: the bytes are not looked at.
    using Refusal = FileRefusal;

    struct Result
    {
        std::vector<char> bytes; // the whole file; empty when refused
        Refusal refusal = Refusal::none;
        juce::String error; // the system's reason when the file could not be opened or read

        bool ok() const { return refusal == Refusal::none; }
    };

    static Result read(const juce::File& file, juce::int64 maxBytes);
};
} // namespace Zemvia
