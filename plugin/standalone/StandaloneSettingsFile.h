#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace Zemvia::Fondrel
{
// The standalone app's settings file (devices, window place, the plug-in's state), opened so
// that no file can crash or stall the app. The framework reads the file and every XML value in
// it (the audio setup, stored escaped inside an attribute, is parsed again when the devices open
// and every value once more when the file is saved) with a parser that trusts its input. So the
// framework is only ever given text our code wrote: the file and each value in it that could
// hold XML are parsed by our safe reader, and the framework reads the document written again
// from that tree. A file the reader refuses is renamed aside, never destroyed, and the app
// starts with default settings.
class StandaloneSettingsFile
{
public:
    // Room for the largest plug-in state the plug-in accepts (1 MB, stored as base64, a value of
    // its own) and the rest; the app's own files are a few kilobytes. Low also because the
    // framework's parser takes time that grows with the square of a value's length when it is
    // full of escapes.
    static constexpr juce::int64 maxBytes = 2 * 1024 * 1024;

    // The framework's parser copies an attribute's value again for every escape ("&lt;") in it,
    // so its work on the document written for it grows with escapes times length: a 1.3 MB file
    // of escapes kept the app from starting for half a minute. The app's own files hold a few
    // hundred escapes at most (one per character outside ASCII).
    static constexpr juce::int64 maxEscapeWork = juce::int64{1} << 30;

    // Refused files kept side by side at most; a refused file beyond them is left where it is.
    static constexpr int maxRefusedCopies = 100;

    struct Opened
    {
        std::unique_ptr<juce::PropertiesFile> settings;
        juce::String notice; // one line for the user when the file was refused, else empty
    };

    // Where and how the app keeps its settings: the framework's own standalone shell uses the
    // same file, so devices and state chosen there stay chosen.
    static juce::PropertiesFile::Options options(const juce::String& applicationName);

    // Opens the settings file named by the options. A refused file is renamed aside (to a name
    // not yet taken) and the settings start empty; if it cannot be renamed, it is left as it is
    // and the settings start empty and are not saved.
    static Opened open(const juce::PropertiesFile::Options& options);

    // Why the framework must not read this file; empty when it may (also when it is missing).
    static juce::String whyRefused(const juce::File& file);

    struct Checked
    {
        juce::String reason;    // why the file is refused; empty when it is not
        juce::MemoryBlock text; // the document for the framework, written from the checked tree
        bool hasText = false;   // false for a missing file or a folder, which hold nothing to read
    };

    // Reads the file with the safe reader and writes the document the framework may read.
    static Checked check(const juce::File& file);

    // Renames the file to "<name>.refused", or "<name>.refused-2" and so on, never over an
    // existing file. The new file, or File() when it could not be renamed.
    static juce::File setAside(const juce::File& file);

private:
    static std::unique_ptr<juce::PropertiesFile> openChecked(const juce::File& file, const Checked& checked,
                                                             const juce::PropertiesFile::Options& options);
    static bool isTooSlowToParse(const juce::MemoryBlock& text);
    static bool mayHoldXml(const juce::String& value);
};
} // namespace Zemvia::Fondrel
