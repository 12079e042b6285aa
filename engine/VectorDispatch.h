#pragma once

// The signal path's kernels exist three times in the binary: compiled for the x86-64 baseline
// (SSE2), which every processor runs; for AVX, which does the four lanes of the two bands in one
// instruction; and for AVX2, whose integer vectors also take the delay lines' read positions in
// stride. A module picks the best build the processor (and the operating system) supports.
// Fused multiply-adds stay off in every build (the engine is built with -ffp-contract=off, and
// no build enables FMA), so all of them compute the same bits.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CAVINDEL_VECTOR_KERNELS 1
#define CAVINDEL_TARGET_AVX __attribute__((target("avx")))
#define CAVINDEL_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define CAVINDEL_VECTOR_KERNELS 0
#define CAVINDEL_TARGET_AVX
#define CAVINDEL_TARGET_AVX2
#endif

// The builds of the kernels, each a superset of the one before.
enum class KernelBuild
{
    baseline,
    avx,
    avx2
};

// The best build this processor runs; false answers also when the operating system does not
// save the vector registers.
inline KernelBuild bestKernelBuild() noexcept
{
#if CAVINDEL_VECTOR_KERNELS
    if (__builtin_cpu_supports("avx2"))
        return KernelBuild::avx2;
    if (__builtin_cpu_supports("avx"))
        return KernelBuild::avx;
#endif
    return KernelBuild::baseline;
}
