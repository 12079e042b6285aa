#pragma once

#include "SpawnedProcess.h"
#include "common/ScratchFolder.h"

// A private JACK server on the dummy backend for one test: its own server name, and HOME and
// XDG folders in a scratch folder of its own, so it meets no other JACK server or user setting
// on the machine. Started by start(), stopped by the destructor on every way out of the test.
class JackServer
{
public:
    JackServer();
    ~JackServer();

    static bool isInstalled();

    // Starts jackd and waits until clients can connect; false with the reason in error().
    bool start(int sampleRate = 48000, int periodFrames = 256);
    void stop();

    const juce::String& name() const { return name_; }
    const juce::String& error() const { return error_; }
    const juce::File& folder() const { return folder_.get(); }

    // The environment a client of this server (jalv) runs with.
    juce::StringArray clientEnvironment() const;

private:
    ScratchFolder folder_;
    juce::String name_;
    juce::String error_;
    SpawnedProcess jackd_;

    JUCE_DECLARE_NON_COPYABLE(JackServer)
};
