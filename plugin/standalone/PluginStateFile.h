#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class FondrelCavindelAudioProcessor;

namespace Zemvia::Fondrel
{
// A plug-in state the user picked in the Standalone app ("Load a Plug-in State..."): read the way
// presets are read, only from a regular file and no larger than a state of this plug-in can be,
// then handed to the processor, which may still refuse it. A pipe or a device never holds up the
// window, and a file picked by mistake is never read whole into memory.
class PluginStateFile
{
public:
    static constexpr const char* notLoadedTitle = "Plug-in state not loaded";

    // Reads the file at once.
    explicit PluginStateFile(const juce::File& file);

    bool wasRead() const { return problem_.isEmpty(); }

    // Gives what was read to the processor; false, with nothing changed, when there was nothing
    // to give or the processor refused it.
    bool restoreInto(FondrelCavindelAudioProcessor& processor);

    // Empty while all went well, otherwise why not, for people: "cannot load <path>: <reason>".
    const juce::String& problem() const { return problem_; }

private:
    void fail(const juce::String& reason);

    juce::File file_;
    std::vector<char> bytes_;
    juce::String problem_;
};
} // namespace Zemvia::Fondrel
