// make-factory-presets: writes the factory presets into a folder (resources/presets in the
// repository), or prints the folder where the plug-in looks for installed factory presets.
#include "FactoryPresetWriter.h"
#include "ui/presets/FactoryPresetInstaller.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace
{
// Exit status when writing fails.
constexpr int exitFailed = 1;
// Exit status for a wrong command line, with the usage printed on stderr.
constexpr int exitUsage = 2;

void printUsage(std::FILE* stream)
{
    std::fputs("usage: make-factory-presets <folder>      write the factory presets into <folder>\n"
               "       make-factory-presets --install-folder\n"
               "                                          print where the plug-in looks for them\n",
               stream);
}
} // namespace

int main(int argc, char* argv[])
{
    // Exactly one argument is accepted: a folder, --help or -h, or --install-folder.
    if (argc != 2)
    {
        printUsage(stderr);
        return exitUsage;
    }

    // Read as UTF-8, so a folder name with non-ASCII characters survives.
    const juce::String argument{juce::CharPointer_UTF8(argv[1])};
    if (argument == "--help" || argument == "-h")
    {
        printUsage(stdout);
        return 0;
    }
    // This branch and help both return before the framework is started below.
    if (argument == "--install-folder")
    {
        std::printf("%s\n",
                    Zemvia::FactoryPresetInstaller::getVersionPresetsFolder().getFullPathName().toRawUTF8());
        return 0;
    }

    // Kept alive for the rest of main, so it covers every processor created while writing.
    const juce::ScopedJuceInitialiser_GUI framework;
    // A relative argument is resolved against the working directory, and an absolute one is used
    // as it is.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(argument);
    const auto result = FactoryPresetWriter::writeAll(folder);
    if (result.failed())
    {
        std::fprintf(stderr, "make-factory-presets: %s\n", result.getErrorMessage().toRawUTF8());
        return exitFailed;
    }
    // On success every table entry was written, so the table size is the number of files.
    std::printf("wrote %d presets to %s\n", static_cast<int>(FactoryPresetTable::getPresets().size()),
                folder.getFullPathName().toRawUTF8());
    return 0;
}
