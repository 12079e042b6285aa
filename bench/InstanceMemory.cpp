/*
 * The heap an instance takes is measured as the change in the C library's in-use count across
 * construction and preparation. processorBytes and moduleBytes each read the count, build and
 * prepare one object, read again, and let the object be destroyed on return; measure warms up
 * once, then records both at two rates for print to compare with the goal.
 */
#include "InstanceMemory.h"

#include "BenchModule.h"
#include "ProcessorRig.h"

#include <cstdio>
#include <malloc.h>
#include <memory>

long long InstanceMemory::heapInUse()
{
    const auto info = mallinfo2();
    // The sum of ordinary allocated blocks and separately mapped blocks is the figure taken as in
    // use.
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

long long InstanceMemory::processorBytes(double sampleRate)
{
    const auto before = heapInUse();
    auto processor = std::make_unique<FondrelCavindelAudioProcessor>();
    ProcessorRig::makeStereo(*processor);
    processor->setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor->prepareToPlay(sampleRate, blockSize);
    // Read before releaseResources, so whatever prepareToPlay allocated is counted; the difference
    // can come out negative if construction frees more than it takes.
    const auto after = heapInUse();
    processor->releaseResources();
    return after - before;
}

long long InstanceMemory::moduleBytes(double sampleRate)
{
    const auto before = heapInUse();
    auto module = std::make_unique<Cavindel>();
    BenchModule::prepare(*module, sampleRate, blockSize, false);
    // The module is still alive at this reading and is freed only when the function returns.
    return heapInUse() - before;
}

void InstanceMemory::measure()
{
    // A first instance, thrown away, so that what the framework sets up once per process (its
    // singletons, the timer thread, string pools, the message queue) is not counted as the
    // instances' own.
    processorBytes(48000.0);
    // Both warm-up results are discarded.
    moduleBytes(48000.0);

    processor_ = {processorBytes(48000.0), processorBytes(192000.0)};
    module_ = {moduleBytes(48000.0), moduleBytes(192000.0)};
}

void InstanceMemory::print() const
{
    // kB here is 1000 bytes, so 524288 bytes prints 524.3.
    const auto kilobytes = [](long long bytes) { return static_cast<double>(bytes) / 1000.0; };
    const auto met = [](const Figures& f)
    {
        const auto goal = static_cast<long long>(goalBytes);
        // Both rates must be strictly under the goal; exactly 1000000 bytes at either rate prints
        // "no".
        return f.at48k < goal && f.at192k < goal ? "yes" : "no";
    };
    std::printf("\nMemory per instance: heap in use after construction and prepareToPlay, block %d:\n",
                blockSize);
    std::printf("  %-36s %12s %12s %10s\n", "", "48 kHz kB", "192 kHz kB", "goal met");
    std::printf("  %-36s %12.1f %12.1f %10s\n", "plug-in instance (processor)", kilobytes(processor_.at48k),
                kilobytes(processor_.at192k), met(processor_));
    std::printf("  %-36s %12.1f %12.1f %10s\n", "rotary module alone", kilobytes(module_.at48k),
                kilobytes(module_.at192k), met(module_));
    std::printf("  (goal: under %.0f kB per instance; kB = 1000 bytes)\n", kilobytes(goalBytes));
}
