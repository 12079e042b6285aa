#pragma once

#include "ModulatingDelayLine.h"
#include "QuadLanes.h"
#include "StereoPair.h"

#include <juce_core/juce_core.h>

// The lanes of the signal chain. `Channels` is one sample of every channel: a double for one
// channel, a StereoPair (lane 0 left, lane 1 right) for two. `Bands` holds the low band's
// channels in its lower half and the high band's in its upper half, so the crossover filters,
// the delay reads and the all-pass stages of both bands run as one stream of vector arithmetic:
// a StereoPair (low, high) for one channel, QuadLanes (low left, low right, high left, high right)
// for two. Every lane computes the bits the scalar code computes, so one channel comes out exactly
// as the left channel of two would with the pan gains applied. The building blocks keep their
// memories as StereoPairs (lane 0 the first channel); fromPair and toPair move a channel's share
// in and out of them. Every step is forced inline: the kernels' AVX build must get them compiled
// for AVX as well.
template <typename Channels>
struct BandLanes;

template <>
struct BandLanes<double>
{
    using Bands = StereoPair;

    // A single channel always carries the pan gains: with them the two bands' levels move
    // against each other as the rotor turns.
    static constexpr bool alwaysPanned = true;

    static forcedinline double load(const float* left, const float*, int i) noexcept
    {
        return static_cast<double>(left[i]);
    }
    static forcedinline void store(double x, float* left, float*, int i) noexcept
    {
        left[i] = static_cast<float>(x);
    }
    // The sample crossfaded with the dry input it replaces (see OnOffFade).
    static forcedinline void storeCrossfaded(double x, float* left, float*, int i, float dryGain,
                                             float wetGain) noexcept
    {
        left[i] = left[i] * dryGain + static_cast<float>(x) * wetGain;
    }
    static forcedinline double fromPair(StereoPair lanes) noexcept { return lanes[0]; }
    static forcedinline void toPair(StereoPair& lanes, double x) noexcept { lanes[0] = x; }
    static forcedinline double broadcast(double value) noexcept { return value; }

    static forcedinline Bands join(double low, double high) noexcept { return makeStereoPair(low, high); }
    static forcedinline Bands bothBands(double x) noexcept { return splat(x); }
    static forcedinline Bands perBand(double low, double high) noexcept { return makeStereoPair(low, high); }
    static forcedinline Bands allLanes(double value) noexcept { return splat(value); }

    // The delay reads' weights per lane: 1 - fraction for the older slot, fraction for the newer.
    static forcedinline void spreadPerBand(Bands* older, Bands* newer, const double* low, const double* high,
                                           int count) noexcept
    {
        for (int n = 0; n < count; ++n)
        {
            older[n] = perBand(1.0 - low[n], 1.0 - high[n]);
            newer[n] = perBand(low[n], high[n]);
        }
    }
    static forcedinline double low(Bands x) noexcept { return x[0]; }
    static forcedinline double high(Bands x) noexcept { return x[1]; }

    // The pan gains per lane. Without the shift the bands cross the field in opposite
    // directions; with it both share one gain per channel (the left channel's is gainRight).
    static forcedinline Bands panGains(double gainLeft, double gainRight) noexcept
    {
        return makeStereoPair(gainLeft, gainRight);
    }
    static forcedinline Bands sharedPanGains(double, double gainRight) noexcept { return splat(gainRight); }

    // Each band's pan gain and level per sample; see the kernel.
    static forcedinline void spreadPan(Bands* pan, const double* gainLeft, const double* gainRight, int count,
                                       bool shift) noexcept
    {
        for (int n = 0; n < count; ++n)
            pan[n] = shift ? sharedPanGains(gainLeft[n], gainRight[n]) : panGains(gainLeft[n], gainRight[n]);
    }
    static forcedinline void spreadLevel(Bands* level, const double* amplitude, int count,
                                         bool shift) noexcept
    {
        for (int n = 0; n < count; ++n)
            level[n] = shift ? perBand(1.0 - amplitude[n], amplitude[n]) : allLanes(amplitude[n]);
    }

    static forcedinline ModulatingDelayLine::Tap push(ModulatingDelayLine& line, double x,
                                                      float modulation) noexcept
    {
        return line.pushFirstLane(x, modulation);
    }
};

template <>
struct BandLanes<StereoPair>
{
    using Bands = QuadLanes;

    // Two channels are panned only in stereo mode; otherwise both keep the same band balance.
    static constexpr bool alwaysPanned = false;

    static forcedinline StereoPair load(const float* left, const float* right, int i) noexcept
    {
        return makeStereoPair(static_cast<double>(left[i]), static_cast<double>(right[i]));
    }
    static forcedinline void store(StereoPair x, float* left, float* right, int i) noexcept
    {
#if defined(__GNUC__) || defined(__clang__)
        // Both conversions in one instruction.
        typedef float FloatPair __attribute__((vector_size(8)));
        const FloatPair narrowed = __builtin_convertvector(x, FloatPair);
        left[i] = narrowed[0];
        right[i] = narrowed[1];
#else
        left[i] = static_cast<float>(x[0]);
        right[i] = static_cast<float>(x[1]);
#endif
    }
    static forcedinline void storeCrossfaded(StereoPair x, float* left, float* right, int i, float dryGain,
                                             float wetGain) noexcept
    {
        // The dry input and the effect's output as float pairs, crossfaded lane by lane.
        typedef float FloatPair __attribute__((vector_size(8)));
        const FloatPair dry{left[i], right[i]};
        const FloatPair wet = __builtin_convertvector(x, FloatPair);
        const FloatPair mixed = dry * dryGain + wet * wetGain;
        left[i] = mixed[0];
        right[i] = mixed[1];
    }
    static forcedinline StereoPair fromPair(StereoPair lanes) noexcept
    {
        return lanes;
    }
    static forcedinline void toPair(StereoPair& lanes, StereoPair x) noexcept
    {
        lanes = x;
    }
    static forcedinline StereoPair broadcast(double value) noexcept
    {
        return splat(value);
    }

    static forcedinline Bands join(StereoPair low, StereoPair high) noexcept
    {
        return joinPairs(low, high);
    }
    static forcedinline Bands bothBands(StereoPair x) noexcept
    {
        return joinPairs(x, x);
    }
    static forcedinline Bands perBand(double low, double high) noexcept
    {
        return Bands{low, low, high, high};
    }
    static forcedinline Bands allLanes(double value) noexcept
    {
        return Bands{value, value, value, value};
    }

    // The delay reads' weights per lane: 1 - fraction for the older slot, fraction for the newer.
    // Written lane by lane into the vectors' doubles (vector types may alias their elements), so
    // that the compiler vectorises the loop.
    static forcedinline void spreadPerBand(Bands* older, Bands* newer, const double* low, const double* high,
                                           int count) noexcept
    {
        auto* o = reinterpret_cast<double*>(older);
        auto* w = reinterpret_cast<double*>(newer);
        for (int n = 0; n < count; ++n)
        {
            const double l = low[n];
            const double h = high[n];
            o[4 * n] = o[4 * n + 1] = 1.0 - l;
            o[4 * n + 2] = o[4 * n + 3] = 1.0 - h;
            w[4 * n] = w[4 * n + 1] = l;
            w[4 * n + 2] = w[4 * n + 3] = h;
        }
    }
    static forcedinline StereoPair low(Bands x) noexcept
    {
        return lowerPair(x);
    }
    static forcedinline StereoPair high(Bands x) noexcept
    {
        return upperPair(x);
    }

    static forcedinline Bands panGains(double gainLeft, double gainRight) noexcept
    {
        return joinPairs(makeStereoPair(gainLeft, gainRight), makeStereoPair(gainRight, gainLeft));
    }
    static forcedinline Bands sharedPanGains(double gainLeft, double gainRight) noexcept
    {
        const StereoPair shared = makeStereoPair(gainRight, gainLeft);
        return joinPairs(shared, shared);
    }

    // Each band's pan gain and level per sample, lane by lane into the vectors' doubles (see
    // spreadPerBand): without the shift the bands cross the field in opposite directions at one
    // level; with it they share the pan gains, and the low band's level moves against the high
    // band's.
    static forcedinline void spreadPan(Bands* pan, const double* gainLeft, const double* gainRight, int count,
                                       bool shift) noexcept
    {
        auto* p = reinterpret_cast<double*>(pan);
        for (int n = 0; n < count; ++n)
        {
            p[4 * n] = shift ? gainRight[n] : gainLeft[n];
            p[4 * n + 1] = shift ? gainLeft[n] : gainRight[n];
            p[4 * n + 2] = gainRight[n];
            p[4 * n + 3] = gainLeft[n];
        }
    }

    static forcedinline void spreadLevel(Bands* level, const double* amplitude, int count,
                                         bool shift) noexcept
    {
        auto* v = reinterpret_cast<double*>(level);
        for (int n = 0; n < count; ++n)
        {
            v[4 * n] = v[4 * n + 1] = shift ? 1.0 - amplitude[n] : amplitude[n];
            v[4 * n + 2] = v[4 * n + 3] = amplitude[n];
        }
    }

    static forcedinline ModulatingDelayLine::Tap push(ModulatingDelayLine& line, StereoPair x,
                                                      float modulation) noexcept
    {
        return line.push(x, modulation);
    }
};
