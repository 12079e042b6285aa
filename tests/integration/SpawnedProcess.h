#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

// A child process for the host tests (jackd, jalv): started with its own environment, with
// standard input writable and standard output and error read together. The process dies with
// the test program (parent-death signal) and is stopped by the destructor on every way out of
// a test: SIGTERM, then SIGKILL if it does not leave within the grace period.
class SpawnedProcess
{
public:
    SpawnedProcess() = default;
    ~SpawnedProcess();

    // environment: "NAME=value" entries added to (or replacing those of) the test's own.
    bool start(const juce::StringArray& command, const juce::StringArray& environment);

    bool isRunning();
    pid_t pid() const { return pid_; }

    bool write(const juce::String& text);
    void closeInput();

    // Reads what is available, waiting up to timeoutMs for the text to appear in the output.
    bool waitForOutput(const juce::String& text, int timeoutMs);
    // Waits for the process to exit by itself; true when it did within timeoutMs.
    bool waitForExit(int timeoutMs);
    int exitStatus() const { return exitStatus_; }

    // All output read so far (after reading what is pending).
    juce::String output();

    // SIGTERM, a grace period, then SIGKILL; reaps the child. Safe to call more than once.
    void stop(int graceMs = 3000);

private:
    void readAvailable(int timeoutMs);
    bool reap(bool block);

    pid_t pid_ = -1;
    int inputFd_ = -1;
    int outputFd_ = -1;
    int exitStatus_ = -1;
    juce::MemoryOutputStream collected_;

    JUCE_DECLARE_NON_COPYABLE(SpawnedProcess)
};
