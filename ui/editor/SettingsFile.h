#pragma once

#include "EditorSizeLimits.h"

#include <juce_core/juce_core.h>

namespace Zemvia
{
// The per-user settings file, shared by every instance of the plug-in in every host: the window
// size that counts as scale 1 and whether the factory presets have been installed.
//
// Reading never fails: a missing, unreadable, oversized or damaged file gives the defaults, and
// sizes are limited to the editor's range. A file the reader refuses (damaged, too large, a pipe,
// a link to a device) is first renamed aside as it was, and the caller is told; a refused file
// that cannot be renamed is never written over. Writing goes through a temporary file that
// replaces the old one only once it is complete, and says when it failed.
class SettingsFile
{
public:
    struct Values
    {
        bool v100Copied = false;
        int defaultWidth = EditorSizeLimits::defaultWidth;
        int defaultHeight = EditorSizeLimits::defaultHeight;

        bool operator==(const Values& other) const
        {
            return v100Copied == other.v100Copied && defaultWidth == other.defaultWidth &&
                   defaultHeight == other.defaultHeight;
        }
        bool operator!=(const Values& other) const { return !(*this == other); }
    };

    // Anything larger was never written by us.
    static constexpr juce::int64 maxFileBytes = 64 * 1024;

    // documents / Zemvia / Settings / FondrelCavindel.setting, below the current folder roots.
    static juce::File getDefaultFile();

    SettingsFile();
    explicit SettingsFile(juce::File file);

    const juce::File& getFile() const { return file_; }

    // notice, when given, receives one line for the user when the file was refused.
    Values read(juce::String* notice = nullptr) const;
    juce::Result write(const Values& values) const;

    // The document and its reading, apart from the file.
    static juce::XmlElement createXml(const Values& values);
    static Values fromXml(const juce::XmlElement& root);

private:
    // Why the reader refuses what lies at the file's name; empty when it reads it, or when there
    // is nothing there to keep (no file, or a folder).
    juce::String whyRefused() const;

    juce::File file_;

    JUCE_LEAK_DETECTOR(SettingsFile)
};
} // namespace Zemvia
