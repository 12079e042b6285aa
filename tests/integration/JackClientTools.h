#pragma once

#include "SpawnedProcess.h"

#include <juce_audio_basics/juce_audio_basics.h>

// JACK's command-line tools (jack_lsp, jack_connect, jack_rec) run against one test's private
// server, one tool at a time on the machine (see JackToolLock). What the tools said is kept for
// the message of a failed check.
class JackClientTools
{
public:
    // environment: the server's client environment (JackServer::clientEnvironment), with
    // whatever else the test's clients need.
    explicit JackClientTools(juce::StringArray environment);

    static bool isOnPath(const char* program);

    const juce::StringArray& environment() const { return environment_; }
    const juce::String& log() const { return log_; }

    // Runs a tool to its end and returns its output.
    juce::String run(const juce::StringArray& command, int* exitStatus = nullptr);
    // On a loaded machine a JACK client now and then fails to open: a tool that did not succeed
    // is run again, a few times.
    bool runUntilItSucceeds(const juce::StringArray& command);
    // Waits until the port shows up in the server's port list, while its owner runs.
    bool waitForPort(const juce::String& port, SpawnedProcess& owner);

    // Records the ports for a whole number of seconds into one file, so that the channels are
    // sample-aligned, and returns the recording without its start (see the definition).
    juce::AudioBuffer<float> record(const juce::File& file, const juce::StringArray& ports, int seconds,
                                    int sampleRate);

private:
    juce::StringArray environment_;
    juce::String log_;
};
