/*
 * Replaces the process's heap and mutex entry points with versions that log calls made by the
 * thread that called begin(), then hand them on to glibc's __libc_ functions or, for mutexes, to
 * the next definition found by dlsym. Each logged event holds a kind, the mutex and a short
 * backtrace, and goes into one static array that holds at most capacity events. Two thread-local
 * flags decide what is logged: recording marks the probed thread, and insideProbe keeps the
 * probe's own backtrace and lookups out of the log. After end(), size, at and overflowed read that
 * array, and requester finds which binary asked for an event.
 */
#include "AudioThreadProbe.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <new>

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>

// glibc's own entry points behind malloc and friends.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void __libc_free(void* pointer);
extern "C" void* __libc_memalign(size_t alignment, size_t size);
extern "C" void* __tls_get_addr(void*);

namespace
{
constexpr std::size_t capacity = 1 << 14;
std::array<AudioThreadProbe::Event, capacity> events;
std::size_t eventCount = 0;
bool overflow = false;

// Plain thread-locals of the executable: reading them is one instruction, no call, no heap.
thread_local bool recording = false;
thread_local bool insideProbe = false;

// Never inlined: the first two frames of every record are this function and the probe function
// that called it.
__attribute__((noinline)) void record(AudioThreadProbe::Kind kind, const void* mutex = nullptr) noexcept
{
    // insideProbe is set while backtrace runs, so any malloc or lock it makes comes back here and
    // returns early instead of recursing.
    if (!recording || insideProbe)
        return;
    // Once 16384 events are stored, later calls are dropped and only the overflow flag is set;
    // begin() clears both.
    if (eventCount >= capacity)
    {
        overflow = true;
        return;
    }
    insideProbe = true;
    auto& event = events[eventCount++];
    event.kind = kind;
    event.mutex = mutex;
    // backtrace stores at most maximumFrames return addresses and returns how many it stored.
    event.numFrames = backtrace(event.frames, AudioThreadProbe::Event::maximumFrames);
    insideProbe = false;
}

// The unwinder behind backtrace() loads and sets itself up on first use: done once here, before
// any thread records.
[[maybe_unused]] const int unwinderReady = []
{
    void* frames[2];
    return backtrace(frames, 2);
}();

using MutexFunction = int (*)(pthread_mutex_t*);

// The C library's functions behind the names this program takes over, looked up once. The
// pointers are constant-initialised, so looking them up needs no guard (whose lock would come
// back here).
MutexFunction libraryFunction(std::atomic<MutexFunction>& cache, const char* name) noexcept
{
    // Acquire and release order the pointer between threads; two first callers that race only
    // repeat the same lookup.
    auto function = cache.load(std::memory_order_acquire);
    if (function == nullptr)
    {
        // RTLD_NEXT searches the objects loaded after this one, so the lookup skips this file's
        // own pthread_mutex_ functions and never calls back into them.
        function = reinterpret_cast<MutexFunction>(dlsym(RTLD_NEXT, name));
        cache.store(function, std::memory_order_release);
    }
    return function;
}

MutexFunction libraryLock() noexcept
{
    static std::atomic<MutexFunction> cache{nullptr};
    return libraryFunction(cache, "pthread_mutex_lock");
}

MutexFunction libraryTryLock() noexcept
{
    static std::atomic<MutexFunction> cache{nullptr};
    return libraryFunction(cache, "pthread_mutex_trylock");
}

MutexFunction libraryUnlock() noexcept
{
    static std::atomic<MutexFunction> cache{nullptr};
    return libraryFunction(cache, "pthread_mutex_unlock");
}

bool isPowerOfTwo(size_t value)
{
    // Clearing the lowest set bit leaves zero only for powers of two: 8 & 7 is 0, but 12 & 11 is
    // 8; zero is ruled out explicitly.
    return value != 0 && (value & (value - 1)) == 0;
}
} // namespace

namespace AudioThreadProbe
{
void begin() noexcept
{
    // Old events are not erased, so only indices below size() are meaningful.
    eventCount = 0;
    overflow = false;
    recording = true;
}

void end() noexcept
{
    recording = false;
}

std::size_t size() noexcept
{
    return eventCount;
}

const Event& at(std::size_t index) noexcept
{
    return events[index];
}

bool overflowed() noexcept
{
    return overflow;
}

const void* binaryOf(const void* code) noexcept
{
    Dl_info info{};
    // dladdr returns 0 when no loaded object holds the address; dli_fbase is that object's load
    // address.
    return code != nullptr && dladdr(code, &info) != 0 ? info.dli_fbase : nullptr;
}

const void* thisProgram() noexcept
{
    return binaryOf(reinterpret_cast<const void*>(&thisProgram));
}

const void* requester(const Event& event) noexcept
{
    using NewFunction = void* (*)(size_t);
    // The binaries that hold __libc_malloc, operator new and __tls_get_addr count as runtime
    // frames, not as requesters.
    const void* runtimes[] = {
        binaryOf(reinterpret_cast<const void*>(&__libc_malloc)),
        binaryOf(reinterpret_cast<const void*>(static_cast<NewFunction>(&::operator new))),
        binaryOf(reinterpret_cast<const void*>(&__tls_get_addr))};
    // Starts at 2 to skip the frames of record and of the overriding function.
    for (int i = 2; i < event.numFrames; ++i)
    {
        const void* binary = binaryOf(event.frames[i]);
        if (std::find(std::begin(runtimes), std::end(runtimes), binary) == std::end(runtimes))
            return binary;
    }
    // Null when there are fewer than three frames or every frame lies in a runtime binary.
    return nullptr;
}
} // namespace AudioThreadProbe

extern "C"
{
    void* malloc(size_t size)
    {
        record(AudioThreadProbe::Kind::allocation);
        return __libc_malloc(size);
    }

    void* calloc(size_t count, size_t size)
    {
        record(AudioThreadProbe::Kind::allocation);
        return __libc_calloc(count, size);
    }

    void* realloc(void* pointer, size_t size)
    {
        record(AudioThreadProbe::Kind::allocation);
        return __libc_realloc(pointer, size);
    }

    void free(void* pointer)
    {
        // free(nullptr) releases nothing, so it is not logged.
        if (pointer != nullptr)
            record(AudioThreadProbe::Kind::release);
        __libc_free(pointer);
    }

    void* memalign(size_t alignment, size_t size)
    {
        record(AudioThreadProbe::Kind::allocation);
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(size_t alignment, size_t size)
    {
        record(AudioThreadProbe::Kind::allocation);
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** result, size_t alignment, size_t size)
    {
        record(AudioThreadProbe::Kind::allocation);
        // For example, 16 passes on a 64-bit target, while 4 or 24 returns EINVAL; *result is
        // written only on success.
        if (!isPowerOfTwo(alignment) || alignment % sizeof(void*) != 0)
            return EINVAL;
        void* pointer = __libc_memalign(alignment, size);
        if (pointer == nullptr)
            return ENOMEM;
        *result = pointer;
        return 0;
    }

    int pthread_mutex_lock(pthread_mutex_t* mutex)
    {
        // Calls from other threads, or from inside the probe, go straight to the library.
        if (!recording || insideProbe)
            return libraryLock()(mutex);

        // Try first: a mutex that another thread holds is a wait.
        insideProbe = true;
        // insideProbe covers the lookups and library calls here, so anything they take is not
        // logged.
        const bool acquired = libraryTryLock()(mutex) == 0;
        const int result = acquired ? 0 : libraryLock()(mutex);
        insideProbe = false;
        // The event is logged once the mutex is held; a failed try followed by a blocking lock
        // counts as a wait.
        record(acquired ? AudioThreadProbe::Kind::lock : AudioThreadProbe::Kind::wait, mutex);
        return result;
    }

    int pthread_mutex_trylock(pthread_mutex_t* mutex)
    {
        const int result = libraryTryLock()(mutex);
        record(result == 0 ? AudioThreadProbe::Kind::tried : AudioThreadProbe::Kind::refused, mutex);
        return result;
    }

    int pthread_mutex_unlock(pthread_mutex_t* mutex)
    {
        // Logged before the unlock, while the mutex is still held.
        record(AudioThreadProbe::Kind::unlock, mutex);
        return libraryUnlock()(mutex);
    }
}
