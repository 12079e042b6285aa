#pragma once

#include "AudioThreadProbe.h"

// What one probed call did, read from the probe's record. The framework lock is the mutex the
// plug-in framework holds around processBlock (its callback lock): calls made while the audio
// thread holds it are the plug-in's own processing, the rest is the framework's work around it
// (parameter delivery, buffer mapping). Locks asked for by the host's own code (the hosting
// classes compiled into this program) are counted apart.
struct BlockCounts
{
    int heapCalls = 0;
    int releases = 0;
    int locks = 0; // every blocking acquisition by the plug-in, the framework lock's included
    int waits = 0; // the plug-in's acquisitions that waited for another thread
    int tries = 0; // the plug-in's tries, which never wait, the framework lock's included
    int hostHeapCalls = 0;
    int hostReleases = 0;
    int hostLocks = 0;
    int hostWaits = 0;
    int frameworkLockWaits = 0;
    int frameworkLockEntries = 0;
    int frameworkLockTries = 0;    // entries by a try, and tries that found it held
    int frameworkLockRefusals = 0; // tries that found it held: processBlock did not run
    // While the framework lock is held.
    int heapCallsInside = 0;
    int releasesInside = 0;
    int locksInside = 0;
    bool overflowed = false;

    // hostBinary: the load address of the host's code, or null when all code counts as the
    // plug-in's.
    static BlockCounts fromProbe(const void* frameworkLock, const void* hostBinary)
    {
        using Kind = AudioThreadProbe::Kind;
        BlockCounts counts;
        counts.overflowed = AudioThreadProbe::overflowed();
        int depth = 0;
        for (std::size_t i = 0; i < AudioThreadProbe::size(); ++i)
        {
            const auto& event = AudioThreadProbe::at(i);
            const bool isFrameworkLock = event.mutex != nullptr && event.mutex == frameworkLock;
            const bool inside = depth > 0;
            if (hostBinary != nullptr && event.kind != Kind::unlock &&
                AudioThreadProbe::requester(event) == hostBinary)
            {
                counts.hostHeapCalls += event.kind == Kind::allocation ? 1 : 0;
                counts.hostReleases += event.kind == Kind::release ? 1 : 0;
                counts.hostLocks +=
                    event.kind == Kind::lock || event.kind == Kind::wait || event.kind == Kind::tried ? 1 : 0;
                counts.hostWaits += event.kind == Kind::wait ? 1 : 0;
                continue;
            }
            switch (event.kind)
            {
                case Kind::allocation:
                    ++counts.heapCalls;
                    counts.heapCallsInside += inside ? 1 : 0;
                    break;
                case Kind::release:
                    ++counts.releases;
                    counts.releasesInside += inside ? 1 : 0;
                    break;
                case Kind::lock:
                case Kind::wait:
                    counts.waits += event.kind == Kind::wait ? 1 : 0;
                    ++counts.locks;
                    if (isFrameworkLock)
                    {
                        counts.frameworkLockWaits += event.kind == Kind::wait ? 1 : 0;
                        counts.frameworkLockEntries += depth == 0 ? 1 : 0;
                        ++depth;
                    }
                    else
                    {
                        counts.locksInside += inside ? 1 : 0;
                    }
                    break;
                case Kind::tried:
                case Kind::refused:
                    ++counts.tries;
                    if (isFrameworkLock)
                    {
                        counts.frameworkLockTries += depth == 0 ? 1 : 0;
                        counts.frameworkLockRefusals += event.kind == Kind::refused ? 1 : 0;
                        counts.frameworkLockEntries += depth == 0 && event.kind == Kind::tried ? 1 : 0;
                        depth += event.kind == Kind::tried ? 1 : 0;
                    }
                    else
                    {
                        counts.locksInside += inside && event.kind == Kind::tried ? 1 : 0;
                    }
                    break;
                case Kind::unlock:
                    if (isFrameworkLock && depth > 0)
                        --depth;
                    break;
            }
        }
        return counts;
    }

    BlockCounts& operator+=(const BlockCounts& other)
    {
        heapCalls += other.heapCalls;
        releases += other.releases;
        locks += other.locks;
        hostHeapCalls += other.hostHeapCalls;
        hostReleases += other.hostReleases;
        hostLocks += other.hostLocks;
        hostWaits += other.hostWaits;
        waits += other.waits;
        tries += other.tries;
        frameworkLockWaits += other.frameworkLockWaits;
        frameworkLockEntries += other.frameworkLockEntries;
        frameworkLockTries += other.frameworkLockTries;
        frameworkLockRefusals += other.frameworkLockRefusals;
        heapCallsInside += other.heapCallsInside;
        releasesInside += other.releasesInside;
        locksInside += other.locksInside;
        overflowed = overflowed || other.overflowed;
        return *this;
    }
};
