// The rotary module on its own: nanoseconds per sample across channel counts, stereo mode,
// sample rates and block sizes, and the worst block of a fade-out.
#include "BenchModule.h"
#include "BenchSignal.h"

#include "engine/Cavindel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace
{
// Arguments: channels (1 or 2), StereoOn (0 or 1), sample rate, block size.
void BM_CavindelKernel(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    const bool stereoOn = state.range(1) != 0;
    const double sampleRate = static_cast<double>(state.range(2));
    const int blockSize = static_cast<int>(state.range(3));

    auto module = std::make_unique<Cavindel>();
    BenchModule::prepare(*module, sampleRate, blockSize, stereoOn);

    // A second of input, walked through block by block, so the module sees a real signal and
    // not one block over and over.
    const int length = static_cast<int>(sampleRate) / blockSize * blockSize;
    const auto left = BenchSignal::make(length, 0);
    const auto right = BenchSignal::make(length, 1);
    std::vector<float> workLeft(static_cast<size_t>(blockSize));
    std::vector<float> workRight(static_cast<size_t>(blockSize));
    int position = 0;

    for (auto _ : state)
    {
        std::copy_n(left.begin() + position, blockSize, workLeft.begin());
        if (channels == 2)
        {
            std::copy_n(right.begin() + position, blockSize, workRight.begin());
            module->processStereo(workLeft.data(), workRight.data(), blockSize);
        }
        else
            module->processMono(workLeft.data(), blockSize);
        benchmark::DoNotOptimize(workLeft.data());
        benchmark::DoNotOptimize(workRight.data());
        position += blockSize;
        if (position >= length)
            position = 0;
    }

    state.SetItemsProcessed(state.iterations() * blockSize);
    state.counters["s_per_sample"] =
        benchmark::Counter(static_cast<double>(blockSize),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void kernelArguments(benchmark::internal::Benchmark* b)
{
    for (int channels : {1, 2})
        for (int stereoOn : {0, 1})
            for (int rate : {44100, 96000, 192000})
                for (int block : {64, 512})
                    b->Args({channels, stereoOn, rate, block});
    b->ArgNames({"channels", "stereoOn", "rate", "block"});
}

// The stereo kernel at 48 kHz, block 512: the figure compared with the hosted plug-ins.
void BM_CavindelStereo48k(benchmark::State& state)
{
    constexpr int blockSize = 512;
    auto module = std::make_unique<Cavindel>();
    BenchModule::prepare(*module, 48000.0, blockSize, false);
    const auto left = BenchSignal::make(blockSize * 94, 0);
    const auto right = BenchSignal::make(blockSize * 94, 1);
    std::vector<float> workLeft(blockSize), workRight(blockSize);
    size_t position = 0;

    for (auto _ : state)
    {
        std::copy_n(left.begin() + static_cast<std::ptrdiff_t>(position), blockSize, workLeft.begin());
        std::copy_n(right.begin() + static_cast<std::ptrdiff_t>(position), blockSize, workRight.begin());
        module->processStereo(workLeft.data(), workRight.data(), blockSize);
        benchmark::DoNotOptimize(workLeft.data());
        benchmark::DoNotOptimize(workRight.data());
        position = (position + blockSize) % left.size();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
    state.counters["s_per_sample"] = benchmark::Counter(
        blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Switching off: the fade runs over a few blocks and ends with the delay lines being cleared.
// Each iteration switches the module on, lets it settle, switches it off and times every block
// until the module reports Off; the iteration's time is the slowest of those blocks.
// Arguments: sample rate, block size.
void BM_CavindelFadeOutWorstBlock(benchmark::State& state)
{
    const double sampleRate = static_cast<double>(state.range(0));
    const int blockSize = static_cast<int>(state.range(1));
    auto module = std::make_unique<Cavindel>();
    BenchModule::prepare(*module, sampleRate, blockSize, true);
    const auto input = BenchSignal::make(blockSize, 0);
    std::vector<float> left(static_cast<size_t>(blockSize)), right(static_cast<size_t>(blockSize));
    double worstEver = 0.0;

    auto runBlock = [&]
    {
        std::copy(input.begin(), input.end(), left.begin());
        std::copy(input.begin(), input.end(), right.begin());
        module->processStereo(left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize(left.data());
    };

    for (auto _ : state)
    {
        module->setParameter(kOnBypass, 1.0f);
        module->updateParameter(kOnBypass);
        // Fill the delay lines with signal: a quarter of a second.
        for (int n = 0; n < static_cast<int>(sampleRate / 4) / blockSize + 1; ++n)
            runBlock();

        module->setParameter(kOnBypass, 0.0f);
        module->updateParameter(kOnBypass);
        double worst = 0.0;
        for (int guard = 0; guard < 10000; ++guard)
        {
            const auto start = std::chrono::steady_clock::now();
            runBlock();
            const auto end = std::chrono::steady_clock::now();
            worst = std::max(worst, std::chrono::duration<double>(end - start).count());
            if (module->getBypassState() == Cavindel::BypassState::Off)
                break;
        }
        worstEver = std::max(worstEver, worst);
        state.SetIterationTime(worst);
    }
    state.counters["worst_block_s"] = worstEver;
    state.counters["block_budget_s"] = blockSize / sampleRate;
}

void fadeArguments(benchmark::internal::Benchmark* b)
{
    for (int rate : {44100, 96000, 192000})
        for (int block : {64, 512})
            b->Args({rate, block});
    b->ArgNames({"rate", "block"});
}
} // namespace

BENCHMARK(BM_CavindelKernel)->Apply(kernelArguments);
BENCHMARK(BM_CavindelStereo48k);
BENCHMARK(BM_CavindelFadeOutWorstBlock)->Apply(fadeArguments)->UseManualTime()->Iterations(50);
