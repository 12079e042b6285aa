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
    static forcedinline double fromPair(StereoPair lanes) noexcept { return lanes[0]; }
    static forcedinline void toPair(StereoPair& lanes, double x) noexcept { lanes[0] = x; }
    static forcedinline double broadcast(double value) noexcept { return value; }

    static forcedinline Bands join(double low, double high) noexcept { return makeStereoPair(low, high); }
    static forcedinline Bands bothBands(double x) noexcept { return splat(x); }
    static forcedinline Bands perBand(double low, double high) noexcept { return makeStereoPair(low, high); }
    static forcedinline Bands allLanes(double value) noexcept { return splat(value); }
    static forcedinline double low(Bands x) noexcept { return x[0]; }
    static forcedinline double high(Bands x) noexcept { return x[1]; }

    // The pan gains per lane. Without the shift the bands cross the field in opposite
    // directions; with it both share one gain per channel (the left channel's is gainRight).
    static forcedinline Bands panGains(double gainLeft, double gainRight) noexcept
    {
        return makeStereoPair(gainLeft, gainRight);
    }
    static forcedinline Bands sharedPanGains(double, double gainRight) noexcept { return splat(gainRight); }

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
        left[i] = static_cast<float>(x[0]);
        right[i] = static_cast<float>(x[1]);
    }
    static forcedinline StereoPair fromPair(StereoPair lanes) noexcept { return lanes; }
    static forcedinline void toPair(StereoPair& lanes, StereoPair x) noexcept { lanes = x; }
    static forcedinline StereoPair broadcast(double value) noexcept { return splat(value); }

    static forcedinline Bands join(StereoPair low, StereoPair high) noexcept { return joinPairs(low, high); }
    static forcedinline Bands bothBands(StereoPair x) noexcept { return joinPairs(x, x); }
    static forcedinline Bands perBand(double low, double high) noexcept { return Bands{low, low, high, high}; }
    static forcedinline Bands allLanes(double value) noexcept { return Bands{value, value, value, value}; }
    static forcedinline StereoPair low(Bands x) noexcept { return lowerPair(x); }
    static forcedinline StereoPair high(Bands x) noexcept { return upperPair(x); }

    static forcedinline Bands panGains(double gainLeft, double gainRight) noexcept
    {
        return joinPairs(makeStereoPair(gainLeft, gainRight), makeStereoPair(gainRight, gainLeft));
    }
    static forcedinline Bands sharedPanGains(double gainLeft, double gainRight) noexcept
    {
        const StereoPair shared = makeStereoPair(gainRight, gainLeft);
        return joinPairs(shared, shared);
    }

    static forcedinline ModulatingDelayLine::Tap push(ModulatingDelayLine& line, StereoPair x,
                                                      float modulation) noexcept
    {
        return line.push(x, modulation);
    }
};
