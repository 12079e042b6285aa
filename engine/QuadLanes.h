#pragma once

#include "StereoPair.h"

// Four doubles travelling together: the low band of both channels in lanes 0 and 1, the high
// band in lanes 2 and 3. With GCC and Clang it is a vector of four doubles: one AVX instruction
// per operation where the processor has AVX, two SSE2 instructions elsewhere. As with StereoPair,
// every lane computes exactly what the scalar code computes, never fused.
#if defined(__GNUC__) || defined(__clang__)

typedef double QuadLanes __attribute__((vector_size(32)));

inline StereoPair lowerPair(QuadLanes x) noexcept
{
    return __builtin_shufflevector(x, x, 0, 1);
}

inline StereoPair upperPair(QuadLanes x) noexcept
{
    return __builtin_shufflevector(x, x, 2, 3);
}

inline QuadLanes joinPairs(StereoPair lower, StereoPair upper) noexcept
{
    return __builtin_shufflevector(lower, upper, 0, 1, 2, 3);
}

#else

struct QuadLanes
{
    double lane[4];

    double& operator[](int i) { return lane[i]; }
    double operator[](int i) const { return lane[i]; }

    friend QuadLanes operator+(QuadLanes a, QuadLanes b)
    {
        return {{a.lane[0] + b.lane[0], a.lane[1] + b.lane[1], a.lane[2] + b.lane[2], a.lane[3] + b.lane[3]}};
    }
    friend QuadLanes operator-(QuadLanes a, QuadLanes b)
    {
        return {{a.lane[0] - b.lane[0], a.lane[1] - b.lane[1], a.lane[2] - b.lane[2], a.lane[3] - b.lane[3]}};
    }
    friend QuadLanes operator*(QuadLanes a, QuadLanes b)
    {
        return {{a.lane[0] * b.lane[0], a.lane[1] * b.lane[1], a.lane[2] * b.lane[2], a.lane[3] * b.lane[3]}};
    }
};

inline StereoPair lowerPair(QuadLanes x) noexcept
{
    return makeStereoPair(x[0], x[1]);
}

inline StereoPair upperPair(QuadLanes x) noexcept
{
    return makeStereoPair(x[2], x[3]);
}

inline QuadLanes joinPairs(StereoPair lower, StereoPair upper) noexcept
{
    return {{lower[0], lower[1], upper[0], upper[1]}};
}

#endif
