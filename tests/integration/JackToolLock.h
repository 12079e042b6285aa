#pragma once

#include <juce_core/juce_core.h>

// Held while one of JACK's command-line tools (jack_lsp, jack_connect, jack_rec) runs.
//
// A JACK client listens on a socket in /dev/shm named after the client alone, not its server,
// and these tools have fixed client names: the same tool run at the same moment against two
// private servers would take each other's socket, and one of them fails or hangs. The lock
// lets one such tool run at a time on the machine; each runs for a moment only. Clients that
// take a name (jalv, jack_metro, jack_wait) are given names of their server's instead. A program
// with fixed client names of its own (the Standalone app) holds a lock of another name while it
// runs, so that it waits only for other copies of itself.
class JackToolLock
{
public:
    // Waits up to timeoutMs for the lock of that name; see isHeld.
    explicit JackToolLock(int timeoutMs = 120000, const char* name = "tools");
    ~JackToolLock();

    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;

    JUCE_DECLARE_NON_COPYABLE(JackToolLock)
};
