#pragma once

#include "FileIdentity.h"

#include <juce_core/juce_core.h>

#include <memory>

// An input file opened only if it is a regular file, and read from the descriptor that was
// opened, never again by its name.
//
// A named pipe would make a plain open wait for a writer (for ever, past every signal the program
// handles), and a pipe, socket or device may never end; none of them is an audio file. So the name
// is opened without waiting, and what was opened is looked at before anything is read: a name
// that meanwhile leads elsewhere is judged by what it led to.
class RegularFileStream : public juce::InputStream
{
public:
    // The opened file, or null with the reason in refusal ("no such file", "it is a folder",
    // "it is not a regular file" or what the system said).
    static std::unique_ptr<RegularFileStream> open(const juce::File& file, juce::String& refusal);

    ~RegularFileStream() override;

    const FileIdentity& identity() const { return identity_; }

    juce::int64 getTotalLength() override { return size_; }
    bool isExhausted() override { return position_ >= size_; }
    int read(void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return position_; }
    bool setPosition(juce::int64 newPosition) override;

private:
    // Only open() makes one, from a descriptor it has checked.
    struct Opened
    {
        explicit Opened() = default;
    };

public:
    RegularFileStream(Opened, int descriptor, juce::int64 size);

private:
    const int descriptor_;
    const juce::int64 size_; // when opened: the header is read against this length
    const FileIdentity identity_;
    juce::int64 position_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RegularFileStream)
};
