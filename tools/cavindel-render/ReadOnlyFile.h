#pragma once

#include <juce_core/juce_core.h>

// The tool writes its files through a temporary file and a rename, which only needs the folder to
// be writable. An existing file the user may not write is kept all the same, as cp keeps it (for
// the superuser, who may write any file, nothing is read-only).
inline bool isReadOnlyFile(const juce::File& file)
{
    return file.existsAsFile() && !file.hasWriteAccess();
}
