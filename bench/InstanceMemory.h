#pragma once

#include <cstddef>

// The heap one instance keeps, read from the C library's own count of the bytes in use
// (mallinfo2: the small blocks plus the blocks mapped on their own) before construction and after
// preparation: a plug-in instance (constructed, stereo in and out, prepared) and the rotary module
// alone (prepared as the module benchmarks prepare it), at 48 kHz and at 192 kHz, block 512.
// The goal is less than 1 MB per instance. Measure on the main thread while no other thread
// works: the count covers the main thread's heap, and anything else allocating meanwhile would be
// counted as ours.
class InstanceMemory
{
public:
    static constexpr int blockSize = 512;
    static constexpr std::size_t goalBytes = 1000 * 1000;

    void measure();
    void print() const;

private:
    struct Figures
    {
        long long at48k = 0;
        long long at192k = 0;
    };

    static long long heapInUse();
    static long long processorBytes(double sampleRate);
    static long long moduleBytes(double sampleRate);

    Figures processor_;
    Figures module_;
};
