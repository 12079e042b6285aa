#pragma once

#include "BandLanes.h"
#include "ModulatingDelayLine.h"

#include <array>

// The control signals of a stretch of samples, worked out before the audio passes, so that the
// per-sample loop of the signal chain is arithmetic on the audio alone.
struct ModulationBlock
{
    static constexpr int size = 64;
    std::array<double, size> cosine; // the cosine oscillator, 0..1
    std::array<double, size> sine;   // the sine oscillator, 0..1: the pan position
    std::array<float, size> smoothedDistance;
    // 1 - cosine: the delay modulation and the position of every all-pass sweep.
    std::array<float, size> sweep;
    // The low band's delay modulation: the sweep, or 1 - sweep with the crossover shift.
    std::array<float, size> lowSweep;
    // Level factor of the wet bands: 1 - smoothedDistance * (1 - cosine).
    std::array<double, size> amplitude;
    std::array<double, size> gainLeft; // pan gains (1 without panning)
    std::array<double, size> gainRight;
    std::array<std::array<float, size>, 4> coefficient; // all-pass coefficient per position
};

// The same stretch in the lanes of the chain (see BandLanes): what the per-sample loop loads.
template <typename Channels>
struct ChainControls
{
    using Bands = typename BandLanes<Channels>::Bands;
    static constexpr int size = ModulationBlock::size;
    using TapPlan = ModulatingDelayLine::TapPlan<static_cast<size_t>(size)>;

    ModulationBlock modulation;
    std::array<std::array<double, size>, 4> allpassCoefficient;
    TapPlan lowTaps;
    TapPlan highTaps;
    // The delay reads' weights per lane: of the older and of the newer slot.
    std::array<Bands, size> olderWeight;
    std::array<Bands, size> newerWeight;
    // The bands after the all-passes: the first pass over the stretch leaves them here for the
    // second.
    std::array<Bands, size> swept;
    // Pan gain and level per lane, applied one after the other.
    std::array<Bands, size> pan;
    std::array<Bands, size> level;
    // The on/off crossfade's gains, while a fade runs.
    std::array<float, size> fadeDryGain;
    std::array<float, size> fadeWetGain;
    std::array<double, size> wetGain;
    std::array<double, size> dryGain;
    std::array<double, size> outputGain;
};
