#pragma once

#include <juce_core/juce_core.h>

namespace Zemvia
{
// Why a file from outside was not read: the one list for every reader of such files. Readers of
// raw bytes (RegularFileReader) refuse only for what the file is; readers of documents
// (SafeXmlReader) also for what it holds.
enum class FileRefusal
{
    none,
    missing,
    isFolder,
    notRegularFile, // a pipe, a socket or a device
    unreadable,
    tooLarge,
    notText, // not UTF-8, or holds a NUL byte
    notXml   // empty, not XML, or XML that could reach other files or goes beyond the limits
};

// The words every message uses for the refusals that say what a file is ("no such file", "it is
// a folder", "it is not a regular file"); empty for the rest, which each reader words for what
// it reads.
juce::String describeFileType(FileRefusal refusal);
} // namespace Zemvia
