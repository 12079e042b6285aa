#pragma once

// Both channels of one stereo sample as a single value. With GCC and Clang it is a vector of two
// doubles, so each operation on the pair is one SSE2 instruction instead of two scalar ones. Each
// lane computes exactly what the scalar code computes (the same operations in the same order,
// never fused), so stereo results are bit-identical to processing the channels one by one.
#if defined(__GNUC__) || defined(__clang__)

typedef double StereoPair __attribute__((vector_size(16)));

#else

struct StereoPair
{
    double lane[2];

    double& operator[](int i) { return lane[i]; }
    double operator[](int i) const { return lane[i]; }

    friend StereoPair operator+(StereoPair a, StereoPair b)
    {
        return {{a.lane[0] + b.lane[0], a.lane[1] + b.lane[1]}};
    }
    friend StereoPair operator-(StereoPair a, StereoPair b)
    {
        return {{a.lane[0] - b.lane[0], a.lane[1] - b.lane[1]}};
    }
    friend StereoPair operator*(StereoPair a, StereoPair b)
    {
        return {{a.lane[0] * b.lane[0], a.lane[1] * b.lane[1]}};
    }
};

#endif

inline StereoPair makeStereoPair(double left, double right) noexcept
{
    StereoPair pair{};
    pair[0] = left;
    pair[1] = right;
    return pair;
}

// The same value in both lanes.
inline StereoPair splat(double value) noexcept
{
    return makeStereoPair(value, value);
}
