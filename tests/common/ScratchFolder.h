#pragma once

#include <juce_core/juce_core.h>

// A fresh, empty folder for one test, removed with everything in it when the object goes.
//
// The folder is created with mkdtemp, which picks the name and creates the folder in one step
// and fails rather than reuse a folder that exists: no other test, in this process or another,
// can be handed the same folder, whatever runs at the same time. Creation that fails throws, so
// the test fails instead of writing somewhere unexpected.
class ScratchFolder
{
public:
    // prefix: the start of the folder's name, to tell the folders of different helpers apart.
    // parent: where to create it; by default the temporary folder (this test program's own).
    explicit ScratchFolder(const juce::String& prefix = "scratch", const juce::File& parent = {});
    ~ScratchFolder();

    const juce::File& get() const { return folder_; }
    juce::File file(const juce::String& name) const { return folder_.getChildFile(name); }

    // The names of everything directly inside the folder, sorted: what a test left behind.
    juce::StringArray fileNames() const;

private:
    juce::File folder_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScratchFolder)
};
