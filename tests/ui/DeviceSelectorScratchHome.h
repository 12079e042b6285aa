#pragma once

#include <juce_core/juce_core.h>

#include <stdlib.h>

#include <cstdlib>
#include <string>

// HOME in a folder of the test's own (made atomically by mkdtemp) while the machine's audio and
// MIDI libraries look for their files; the previous HOME comes back afterwards.
class DeviceSelectorScratchHome
{
public:
    DeviceSelectorScratchHome()
    {
        std::string pattern = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("cavindel-selector-XXXXXX")
                                  .getFullPathName()
                                  .toStdString();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = juce::File(pattern);
        if (const char* home = std::getenv("HOME"))
            previous_ = home;
        ::setenv("HOME", pattern.c_str(), 1);
    }

    ~DeviceSelectorScratchHome()
    {
        ::setenv("HOME", previous_.c_str(), 1);
        folder_.deleteRecursively(false);
    }

    DeviceSelectorScratchHome(const DeviceSelectorScratchHome&) = delete;
    DeviceSelectorScratchHome& operator=(const DeviceSelectorScratchHome&) = delete;

private:
    juce::File folder_;
    std::string previous_;
};
