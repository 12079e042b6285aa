/*
 * Loads a saved plug-in state from a file in two steps: the constructor reads the bytes under a
 * size cap, and restoreInto hands them to the processor. A failure at either step records the
 * message "cannot load <path>: <reason>", with the reason derived from the reader's refusal.
 */
#include "plugin/standalone/PluginStateFile.h"

#include "processor/FondrelCavindelAudioProcessor.h"
#include "processor/PatchXmlCodec.h"
#include "product/RegularFileReader.h"

namespace Zemvia::Fondrel
{
namespace
{
using Refusal = RegularFileReader::Refusal;

juce::String reasonFor(Refusal refusal, const juce::String& error)
{
    switch (refusal)
    {
        // These refusals give an empty reason, so the message ends after the colon.
        case Refusal::none:
        case Refusal::notText:
        case Refusal::notXml:
            break;
        case Refusal::missing:
        case Refusal::isFolder:
        case Refusal::notRegularFile:
            return describeFileType(refusal);
        case Refusal::unreadable:
            return error;
        case Refusal::tooLarge:
            // Shifting right by 20 divides by 2^20, giving whole megabytes rounded down.
            return "it is larger than " + juce::String(PatchXmlCodec::maxStateChunkBytes >> 20) +
                   " MB, more than a state of this plug-in can be";
    }
    return {};
}
} // namespace

PluginStateFile::PluginStateFile(const juce::File& file)
    : file_(file)
{
    auto read = RegularFileReader::read(file, PatchXmlCodec::maxWholeStateChunkBytes);
    if (read.ok())
        bytes_ = std::move(read.bytes);
    else
        fail(reasonFor(read.refusal, read.error));
}

bool PluginStateFile::restoreInto(FondrelCavindelAudioProcessor& processor)
{
    // A file that failed to read already holds its message, so that message is kept.
    if (!wasRead())
        return false;
    if (processor.restoreState(bytes_.data(), static_cast<int>(bytes_.size())))
        return true;
    fail("it is not a state of this plug-in");
    return false;
}

void PluginStateFile::fail(const juce::String& reason)
{
    problem_ = "cannot load " + file_.getFullPathName() + ": " + reason;
}
} // namespace Zemvia::Fondrel
