#pragma once

#include <juce_core/juce_core.h>

// One of a few slots for a private JACK server on this machine.
//
// JACK lists every server of the machine in one shared registry with room for eight, whoever
// started them. Test programs started together (copies of the suite, other checkouts) would
// fill it and see "too many servers already active"; instead each takes a slot here first and
// waits while all are taken, which also leaves room in the registry for servers that are not
// ours. A slot is an exclusive lock on a file next to the registry, so it is free again the
// moment its holder ends, however it ends.
class JackServerSlot
{
public:
    JackServerSlot() = default;
    ~JackServerSlot();

    // Waits up to timeoutMs for a free slot; false when none came free.
    bool acquire(int timeoutMs);
    void release();

    // Which slot is held (0 to slots - 1), or -1.
    int index() const { return index_; }

    static constexpr int slots = 4;

private:
    int fd_ = -1;
    int index_ = -1;

    JUCE_DECLARE_NON_COPYABLE(JackServerSlot)
};
