#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Zemvia
{
// The four base folders below which the product keeps everything it stores on disk: presets,
// settings, manuals. Every path of the product is built from the instance in use, so replacing
// it moves all of them at once (tests point it at a scratch folder and never see the real home
// folder or the shared data folder).
class FolderRoots
{
public:
    virtual ~FolderRoots() = default;

    virtual juce::File getUserDocumentsFolder() const = 0;
    // Shared by every user of the machine.
    virtual juce::File getSharedApplicationDataFolder() const = 0;
    virtual juce::File getUserApplicationDataFolder() const = 0;
    virtual juce::File getUserDesktopFolder() const = 0;

    // The instance in use: the system's folders unless replaced.
    static std::shared_ptr<const FolderRoots> getCurrent();

    // Replaces the instance for the whole process and returns the one it replaces; nullptr brings
    // back the system's folders.
    static std::shared_ptr<const FolderRoots> setCurrent(std::shared_ptr<const FolderRoots> roots);
};
} // namespace Zemvia
