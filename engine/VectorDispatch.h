#pragma once

// The signal path's kernels exist twice in the binary: compiled for the x86-64 baseline (SSE2),
// which every processor runs, and for AVX, which does the four lanes of the two bands in one
// instruction. A module picks the AVX build when the processor (and the operating system) has
// it. Fused multiply-adds stay off in both (the engine is built with -ffp-contract=off), so the
// two builds compute the same bits.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CAVINDEL_AVX_KERNELS 1
#define CAVINDEL_TARGET_AVX __attribute__((target("avx2")))
#else
#define CAVINDEL_AVX_KERNELS 0
#define CAVINDEL_TARGET_AVX
#endif

inline bool processorRunsAvx() noexcept
{
#if CAVINDEL_AVX_KERNELS
    // Also false when the operating system does not save the AVX registers.
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}
