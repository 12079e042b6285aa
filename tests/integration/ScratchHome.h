#pragma once

#include "common/ScratchFolder.h"

#include <juce_core/juce_core.h>

// A home folder of the test's own for plug-in binaries that find their files below HOME (the
// settings file, the presets, the standalone app's options): a ScratchFolder, so any number of
// test programs can run at once, removed when the test ends. Its settings file
// says the factory presets are installed, so the plug-in never looks into the machine's shared
// folders.
class ScratchHome
{
public:
    ScratchHome()
    {
        const auto settings = folder().getChildFile("Documents/Zemvia/Settings/FondrelCavindel.setting");
        ready_ = settings.getParentDirectory().createDirectory().wasOk() &&
                 settings.replaceWithText("<zemviaPluginProperty><PluginProperties defaultWidth=\"530\" "
                                          "defaultHeight=\"650\"/><PresetProperties v100Copied=\"true\"/>"
                                          "</zemviaPluginProperty>");
    }

    bool isReady() const { return ready_; }
    const juce::File& folder() const { return folder_.get(); }
    juce::String environmentEntry() const { return "HOME=" + folder().getFullPathName(); }

    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

private:
    ScratchFolder folder_{"cavindel-home"};
    bool ready_ = false;
};
