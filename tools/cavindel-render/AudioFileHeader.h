#pragma once

#include "PcmLayout.h"

#include <juce_core/juce_core.h>

// What the first bytes of an audio file say it is, recognised by its content whatever its name:
// WAV (RIFF, RF64), AIFF and AIFF-C, or FLAC. For WAV and AIFF it also reads the header: where the
// samples are and how they are stored, or why they cannot be read exactly (the format tag or
// compression, the bit depth, a header that contradicts itself).
//
// Every field is read within the file and within its chunk; the chunks are walked in the order
// the file has them, up to the end its RIFF or FORM header states. A header that other tools
// would read differently (two format chunks, a block align that contradicts the sample size, a
// floating-point type with another sample size) is refused rather than read one way of several.
class AudioFileHeader
{
public:
    enum class Kind
    {
        unknown,
        pcm, // WAV or AIFF: read by PcmFileReader with the layout
        flac
    };

    struct Result
    {
        Kind kind = Kind::unknown;
        PcmLayout layout;
        juce::String refusal;       // why the samples cannot be read; empty when they can
        juce::StringArray warnings; // read, but with something the user should know
    };

    static Result inspect(juce::InputStream& stream);

private:
    static Result inspectWav(juce::InputStream& stream, bool rf64);
    static Result inspectAiff(juce::InputStream& stream, bool aifc);
};
