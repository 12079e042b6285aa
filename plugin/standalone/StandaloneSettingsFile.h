#pragma once

#include <juce_core/juce_core.h>

namespace Zemvia::Fondrel
{
// The standalone app's settings file (devices, window place, the plug-in's state) in the
// framework's settings format, read and written by our code alone: the framework's parser, which
// trusts its input, never sees the file. The file is read by the safe reader into a tree whose
// shape is checked (a PROPERTIES root holding only VALUE elements, each with a name and a value),
// and every value that holds XML is written again as text from its checked tree: the framework
// parses the audio setup when the devices open, and that text must be one its parser reads.
class StandaloneSettingsFile
{
public:
    // Room for the largest plug-in state the plug-in accepts (1 MB, stored as base64, a value of
    // its own) and the rest; the app's own files are a few kilobytes.
    static constexpr juce::int64 maxBytes = 2 * 1024 * 1024;

    // The app keeps half a dozen values; the framework's settings look each new value up among
    // all those before it.
    static constexpr int maxValues = 1000;

    struct Read
    {
        juce::StringPairArray values{false};
        juce::String reason; // why the file is refused; empty when it is read or missing
    };

    // ~/.config/<name>.settings on Linux: the framework's own standalone shell keeps its settings
    // in the same file, so devices and state chosen there stay chosen.
    static juce::File defaultFile(const juce::String& applicationName);

    // Every value of the file, or why it is refused. A missing file, or a folder in its place,
    // holds no values and is not refused.
    static Read read(const juce::File& file);

    // The values as the document the file holds (an XML value as an element of its own, as the
    // framework writes it), written through a temporary file that replaces the old one only
    // once it is complete.
    static juce::Result write(const juce::File& file, const juce::StringPairArray& values);

    // The text of one value as the app hands it on: XML written again from its checked tree,
    // anything else as it is. Empty reason when it qualifies.
    static juce::String checkedValue(const juce::String& name, const juce::String& text,
                                     juce::String& reason);

    // The text of an XML value written from its tree, or a reason when a name in it is one the
    // framework's parser cannot read.
    static juce::String checkedXml(const juce::String& name, const juce::XmlElement& xml,
                                   juce::String& reason);

private:
    static juce::String readValue(const juce::XmlElement& value, juce::String& reason);
    static bool mayHoldXml(const juce::String& text);
};
} // namespace Zemvia::Fondrel
