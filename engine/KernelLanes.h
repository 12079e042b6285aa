#pragma once

#include "AllpassStage.h"
#include "BiquadFilter.h"
#include "ModulatingDelayLine.h"
#include "OnePole.h"
#include "SmoothVolume.h"
#include "StereoPair.h"

#include <juce_core/juce_core.h>

// The steps of the signal chain for one channel (a double) and for two channels travelling
// together (a StereoPair, lane 0 left, lane 1 right). The scalar and the pair form of every
// building block compute the same bits lane by lane, so one kernel serves both layouts, and a
// single channel comes out exactly as the left channel of two would with the pan gains applied.
// Every step is forced inline: each is one stage of the per-sample loop, and the kernels' AVX
// build must get them compiled for AVX as well.
template <typename Sample>
struct KernelLanes;

template <>
struct KernelLanes<double>
{
    using Coefficient = float;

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
    static forcedinline double broadcast(double value) noexcept { return value; }
    static forcedinline Coefficient coefficient(float value) noexcept { return value; }
    // The value for the left channel from the pair (left, right).
    static forcedinline double pair(double left, double) noexcept { return left; }
    // The left lane of first (and, for two channels, the right lane of second).
    static forcedinline double crossed(double first, double) noexcept { return first; }

    static forcedinline void highpass(OnePole& filter, double& x) noexcept { filter.processMonoHighpass(x); }
    static forcedinline void filter(BiquadFilter& filter, double& x) noexcept
    {
        filter.BiquadFilter::processMono(x);
    }
    static forcedinline void delay(ModulatingDelayLine& line, double& x, float modulation) noexcept
    {
        double unused = 0.0;
        line.processMono(x, unused, modulation);
    }
    static forcedinline void allpass(AllpassStage& stage, double& x, Coefficient c) noexcept
    {
        stage.processMono(x, c);
    }
    static forcedinline void gain(SmoothVolume& gain, double& x) noexcept
    {
        gain.SmoothVolume::processMono(x);
    }
};

template <>
struct KernelLanes<StereoPair>
{
    // Widened once into both lanes: one conversion serves the low and the high band's stage.
    using Coefficient = StereoPair;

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
    static forcedinline StereoPair broadcast(double value) noexcept { return splat(value); }
    static forcedinline Coefficient coefficient(float value) noexcept
    {
        return splat(static_cast<double>(value));
    }
    static forcedinline StereoPair pair(double left, double right) noexcept
    {
        return makeStereoPair(left, right);
    }
    static forcedinline StereoPair crossed(StereoPair first, StereoPair second) noexcept
    {
        return makeStereoPair(first[0], second[1]);
    }

    static forcedinline void highpass(OnePole& filter, StereoPair& x) noexcept
    {
        filter.processStereoHighpass(x);
    }
    static forcedinline void filter(BiquadFilter& filter, StereoPair& x) noexcept
    {
        filter.processStereoPair(x);
    }
    static forcedinline void delay(ModulatingDelayLine& line, StereoPair& x, float modulation) noexcept
    {
        line.processStereoPair(x, modulation);
    }
    static forcedinline void allpass(AllpassStage& stage, StereoPair& x, Coefficient c) noexcept
    {
        stage.processStereoPair(x, c);
    }
    static forcedinline void gain(SmoothVolume& gain, StereoPair& x) noexcept { gain.processStereoPair(x); }
};
