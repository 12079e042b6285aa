#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

// While it lives, a file this program creates gets no permission that the given existing file
// lacks: a file written in place of another (a hidden file renamed over it) keeps the other's
// mode, as cp keeps it, so a private file (600) does not become readable by everyone. Nothing
// changes when the file does not exist yet.
//
// The mask is the process's: make one only around the creation of the replacement, on the one
// thread that writes files.
class KeptFileMode
{
public:
    explicit KeptFileMode(const juce::File& replaced);
    ~KeptFileMode();

private:
    bool active_ = false;
    mode_t previousMask_ = 0;

    JUCE_DECLARE_NON_COPYABLE(KeptFileMode)
};
