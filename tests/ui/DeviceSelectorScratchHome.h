#pragma once

#include "common/ScratchFolder.h"

#include <juce_core/juce_core.h>

#include <stdlib.h>

#include <cstdlib>
#include <string>

// HOME in a folder of the test's own (a ScratchFolder) while the machine's audio and
// MIDI libraries look for their files; the previous HOME comes back afterwards.
class DeviceSelectorScratchHome
{
public:
    DeviceSelectorScratchHome()
    {
        if (const char* home = std::getenv("HOME"))
            previous_ = home;
        ::setenv("HOME", folder_.get().getFullPathName().toRawUTF8(), 1);
    }

    ~DeviceSelectorScratchHome() { ::setenv("HOME", previous_.c_str(), 1); }

    DeviceSelectorScratchHome(const DeviceSelectorScratchHome&) = delete;
    DeviceSelectorScratchHome& operator=(const DeviceSelectorScratchHome&) = delete;

private:
    ScratchFolder folder_{"cavindel-selector"};
    std::string previous_;
};
