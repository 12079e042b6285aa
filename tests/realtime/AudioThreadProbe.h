#pragma once

#include <cstddef>
#include <cstdint>

// What one thread does between begin() and end(): every heap call (malloc, calloc, realloc,
// posix_memalign, aligned_alloc, memalign; operator new goes through malloc) and every
// pthread_mutex_lock, trylock and unlock, with the mutex and whether the lock had to wait for
// another thread or the try found it held. This test program defines those functions itself and forwards them
// to the C library, so its definitions take the place of the library's for the whole process, the plug-ins it
// loads included. Only the probing thread is recorded, and recording allocates and locks nothing.
namespace AudioThreadProbe
{
enum class Kind : std::uint8_t
{
    allocation,
    release,
    lock,    // acquired at once
    wait,    // acquired after waiting for another thread
    tried,   // acquired by a try, which never waits
    refused, // a try that found the mutex held by another thread
    unlock
};

struct Event
{
    static constexpr int maximumFrames = 8;

    Kind kind;
    const void* mutex; // for the lock events
    // The innermost return addresses of the call, the probe's own two frames first.
    void* frames[maximumFrames];
    int numFrames;
};

// Starts recording the calling thread's calls into an empty record.
void begin() noexcept;
void end() noexcept;

std::size_t size() noexcept;
const Event& at(std::size_t index) noexcept;
// More events than the record holds: the test must treat the block as unexamined.
bool overflowed() noexcept;

// The load address of the binary that holds code (null when unknown); not for the audio thread.
const void* binaryOf(const void* code) noexcept;
// The load address of this test program.
const void* thisProgram() noexcept;
// The load address of the binary whose code asked for the call: the first caller outside this
// probe and the C and C++ runtime libraries. Not for the audio thread.
const void* requester(const Event& event) noexcept;
} // namespace AudioThreadProbe
