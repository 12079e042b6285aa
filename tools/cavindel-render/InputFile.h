#pragma once

#include "FileIdentity.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class FlacFileReader;
class ReadWatchingStream;
class RegularFileStream;

// An audio file opened for a render, and how much audio it really holds.
//
// The length in a file's header is only a claim: the framework's readers take it as given and
// pad with silence whatever the file does not have, so a file cut short, or one that claims
// more than it holds, would be rendered to the claimed length (for a few hundred bytes that
// claim 2^63, until the disk is full). What a file holds is found from the file itself, the way
// its reader reads it: for WAV and AIFF the frames whose bytes are all there within the room its
// sample chunk states, for FLAC the samples up to its last frame that decodes. A file that holds
// no audio where its header promises some is refused.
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
    // Read, but with something the user should know (from its header, and once samplesHeld()
    // has read it, from its audio).
    const juce::StringArray& warnings() const { return warnings_; }
    // The bytes one frame takes in the file (for FLAC, once decoded): what reading it costs.
    int bytesPerFrame() const { return bytesPerFrame_; }

    // The samples per channel the file holds, never more than its header claims; -1 when that
    // cannot be found out, or when the file cannot be read after all (refusal() says why). Reads
    // the file: ask once the reader's format is known to be usable.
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
    juce::int64 scanFlac();

    FileIdentity identity_;
    std::unique_ptr<juce::AudioFormatReader> reader_;
    ReadWatchingStream* stream_ = nullptr; // owned by the reader
    FlacFileReader* flac_ = nullptr;       // the reader, when it reads FLAC
    Kind kind_ = Kind::other;
    int bytesPerFrame_ = 0;
    juce::String refusal_;
    juce::StringArray warnings_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputFile)
};
