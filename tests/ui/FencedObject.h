#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

// One object on memory pages of its own, which are closed to reading and writing once the
// object is destroyed: code that still uses the object afterwards (a dangling pointer, a
// callback that outlived it) is caught at its first touch. The touch is recorded and the pages
// opened again, so the test reports it as a failure instead of reading freed memory that may
// well look valid in a Release build, or crashing somewhere later.
//
// One fence at a time per process.
template <typename T>
class FencedObject
{
public:
    template <typename... Arguments>
    explicit FencedObject(Arguments&&... arguments)
    {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        size_ = (sizeof(T) + page - 1) / page * page;
        memory_ = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory_ != MAP_FAILED)
            object_ = new (memory_) T(std::forward<Arguments>(arguments)...);
    }

    ~FencedObject()
    {
        if (object_ != nullptr)
            object_->~T();
        if (fenced_)
            takeDownFence();
        if (memory_ != MAP_FAILED)
            ::munmap(memory_, size_);
    }

    FencedObject(const FencedObject&) = delete;
    FencedObject& operator=(const FencedObject&) = delete;

    T* get() const { return object_; }
    T& operator*() const { return *object_; }
    T* operator->() const { return object_; }

    // Destroys the object and closes its memory: from now on every touch is counted.
    bool destroyAndFence()
    {
        if (object_ == nullptr)
            return false;
        object_->~T();
        object_ = nullptr;
        state().start = static_cast<char*>(memory_);
        state().size = size_;
        state().touched = false;
        struct sigaction action = {};
        action.sa_sigaction = &onFault;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        fenced_ = ::sigaction(SIGSEGV, &action, &state().previous) == 0 &&
                  ::mprotect(memory_, size_, PROT_NONE) == 0;
        return fenced_;
    }

    // Whether anything read or wrote the object's memory since destroyAndFence.
    bool wasTouchedAfterDestruction() const { return state().touched; }

private:
    struct State
    {
        std::atomic<char*> start{nullptr};
        std::atomic<std::size_t> size{0};
        std::atomic<bool> touched{false};
        struct sigaction previous = {};
    };

    static State& state()
    {
        static State s;
        return s;
    }

    // In the signal handler only async-signal-safe calls: mprotect and sigaction.
    static void onFault(int, siginfo_t* info, void*)
    {
        auto& s = state();
        auto* at = static_cast<char*>(info->si_addr);
        char* start = s.start;
        if (start != nullptr && at >= start && at < start + s.size)
        {
            s.touched = true;
            ::mprotect(start, s.size, PROT_READ | PROT_WRITE);
            return;
        }
        // Not ours: the fault happens again under the handler that was there before.
        ::sigaction(SIGSEGV, &s.previous, nullptr);
    }

    void takeDownFence()
    {
        ::mprotect(memory_, size_, PROT_READ | PROT_WRITE);
        ::sigaction(SIGSEGV, &state().previous, nullptr);
        state().start = nullptr;
        fenced_ = false;
    }

    void* memory_ = MAP_FAILED;
    std::size_t size_ = 0;
    T* object_ = nullptr;
    bool fenced_ = false;
};
