#pragma once

#include <juce_core/juce_core.h>

#include <stdlib.h>

#include <string>

// A home folder of the test's own for plug-in binaries that find their files below HOME (the
// settings file, the presets, the standalone app's options): made atomically by mkdtemp, so any
// number of test programs can run at once, and removed when the test ends. Its settings file
// says the factory presets are installed, so the plug-in never looks into the machine's shared
// folders.
class ScratchHome
{
public:
    ScratchHome()
    {
        auto pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                           .getChildFile("cavindel-home-XXXXXX")
                           .getFullPathName()
                           .toStdString();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        folder_ = juce::File(juce::String(pattern));
        const auto settings = folder_.getChildFile("Documents/Zemvia/Settings/FondrelCavindel.setting");
        ready_ = settings.getParentDirectory().createDirectory().wasOk() &&
                 settings.replaceWithText("<zemviaPluginProperty><PluginProperties defaultWidth=\"530\" "
                                          "defaultHeight=\"650\"/><PresetProperties v100Copied=\"true\"/>"
                                          "</zemviaPluginProperty>");
    }

    ~ScratchHome()
    {
        if (folder_ != juce::File())
            folder_.deleteRecursively(false);
    }

    bool isReady() const { return ready_; }
    const juce::File& folder() const { return folder_; }
    juce::String environmentEntry() const { return "HOME=" + folder_.getFullPathName(); }

    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

private:
    juce::File folder_;
    bool ready_ = false;
};
