#pragma once

#include "JackServerSlot.h"
#include "SpawnedProcess.h"
#include "common/ScratchFolder.h"

#include <memory>

// A private JACK server on the dummy backend for one test: a server name that no other running
// test uses (that of its JackServerSlot), and HOME and XDG folders in a scratch folder of its
// own, so it meets no other JACK server or user setting on the machine. Started by start(), stopped by the
// destructor on every way out of the test.
class JackServer
{
public:
    JackServer();
    ~JackServer();

    static bool isInstalled();

    // Starts jackd and waits until clients can connect; false with the reason in error(). Waits
    // first for one of the machine's JACK server slots (see JackServerSlot).
    bool start(int sampleRate = 48000, int periodFrames = 256);
    void stop();

    const juce::String& name() const { return name_; }
    const juce::String& error() const { return error_; }
    const juce::File& folder() const { return folder_.get(); }

    // The environment a client of this server (jalv) runs with.
    juce::StringArray clientEnvironment() const;

private:
    static constexpr int slotWaitMs = 550000; // under the suite's 600 s per test
    static constexpr int registryWaitMs = 120000;
    static constexpr int startWaitMs = 60000;
    static constexpr int clientTimeoutMs = 10000;
    static constexpr int stopGraceMs = 15000;

    bool startOnce(int sampleRate, int periodFrames);

    ScratchFolder folder_;
    juce::String name_;
    juce::String error_;
    JackServerSlot slot_;
    std::unique_ptr<SpawnedProcess> jackd_;

    JUCE_DECLARE_NON_COPYABLE(JackServer)
};
