#pragma once

#include <juce_core/juce_core.h>

// Every test program runs in folders of its own. Before any other code of the program starts
// (earlier than the framework's and our own static objects), a scratch folder is created with
// mkdtemp under the caller's temporary folder, and HOME, TMPDIR and the XDG folder roots are
// pointed into it; the folder is removed with everything in it when the program exits. DISPLAY
// names no X server: a test that needs windows starts a server of its own and points DISPLAY
// at it.
//
// So any number of test programs, and copies of one program, can run at once without meeting
// in a shared folder, and none of them sees the user's real home folder or settings. Programs
// a test starts inherit the same variables.
class TestHome
{
public:
    // The folder holding everything below; unique to this process.
    static juce::File root();

    // What HOME points at (the framework's userHomeDirectory, documents, application data).
    static juce::File home();

    // Whether a file lies inside this process's scratch folder.
    static bool contains(const juce::File& file);

    TestHome() = delete;
};
