#pragma once

#include "FileIdentity.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class ReadWatchingStream;
class RegularFileStream;

// An audio file opened for a render, and how much audio it really holds.
//
// The length in a file's header is only a claim: the framework's readers take it as given and
// pad with silence whatever the file does not have, so a file cut short, or one that claims
// more than it holds, would be rendered to the claimed length (for a few hundred bytes that
// claim 2^63, until the disk is full). What a file holds is found from the file itself, the way
// its reader reads it: for WAV and AIFF the frames whose bytes are all there, for FLAC the
// samples its frames decode to.
class InputFile
{
public:
    // Opens the file with the reader its content calls for, whatever its name; reader() is null
    // when none reads it, and refusal() then says why when the file tells. Only a regular file is
    // opened (see RegularFileStream), and it is read from what was opened, not by its name again.
    explicit InputFile(const juce::File& file);
    ~InputFile();

    juce::AudioFormatReader* reader() const { return reader_.get(); }
    // The file that was opened; unknown when none was.
    const FileIdentity& identity() const { return identity_; }
    const juce::String& refusal() const { return refusal_; }
    // Read, but with something the user should know (from the file's header).
    const juce::String& warning() const { return warning_; }

    // The samples per channel the file holds, never more than its header claims; -1 when that
    // cannot be found out. Reads the file: ask once the reader's format is known to be usable.
    juce::int64 samplesHeld();

private:
    enum class Kind
    {
        uncompressed,
        flac,
        other
    };

    juce::int64 countWholeFrames(juce::int64 limit);
    bool frameIsWhole(juce::int64 frame);
    juce::int64 countFlacSamples() const;

    FileIdentity identity_;
    std::unique_ptr<juce::AudioFormatReader> reader_;
    ReadWatchingStream* stream_ = nullptr; // owned by the reader
    RegularFileStream* opened_ = nullptr;  // the stream's source, owned by it
    Kind kind_ = Kind::other;
    juce::String refusal_;
    juce::String warning_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputFile)
};
