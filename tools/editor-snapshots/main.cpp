// Paints the editor's snapshots into the folder given as the only argument.
#include "EditorSnapshots.h"

#include "product/FolderRoots.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <stdlib.h>

namespace
{
// The editor reads and writes the user's settings and presets: here they live in a folder of
// the tool's own, never in the real documents folder.
class ScratchRoots final : public Zemvia::FolderRoots
{
public:
    explicit ScratchRoots(juce::File base)
        : base_(std::move(base))
    {
    }

    juce::File getUserDocumentsFolder() const override { return base_.getChildFile("Documents"); }
    juce::File getSharedApplicationDataFolder() const override { return base_.getChildFile("Shared"); }
    juce::File getUserApplicationDataFolder() const override
    {
        return base_.getChildFile("Application Data");
    }
    juce::File getUserDesktopFolder() const override { return base_.getChildFile("Desktop"); }

private:
    juce::File base_;
};

juce::File makeScratchFolder()
{
    auto pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                       .getChildFile("cavindel-snapshots-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return juce::File(juce::String(pattern));
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER FACTORY_PRESET_FOLDER\n", argv[0]);
        return 2;
    }

    // Painting needs no display; never reach for one that happens to be there.
    ::setenv("DISPLAY", ":-1", 1);

    const auto scratch = makeScratchFolder();
    if (scratch == juce::File())
    {
        std::perror("mkdtemp");
        return 1;
    }

    bool written = false;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        Zemvia::FolderRoots::setCurrent(std::make_shared<ScratchRoots>(scratch));
        // The factory presets where an installation puts them, so the list shows a name.
        const juce::File presets(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
        presets.copyDirectoryTo(
            scratch.getChildFile("Shared/Zemvia/Default Presets/FondrelCavindel/Ver.1.0.0"));
        written = EditorSnapshots::writeAll(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
        Zemvia::FolderRoots::setCurrent(nullptr);
    }
    scratch.deleteRecursively(false);
    return written ? 0 : 1;
}
