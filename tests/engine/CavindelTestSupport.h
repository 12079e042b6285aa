/*
 * Builds Cavindel modules prepared in a fixed order (sample rate, block size, reset, tempo, every
 * parameter, then snapToParameters), so each test starts from a known state. It generates seeded
 * noise and sines that repeat exactly for a given seed, which the bit-exact comparisons rely on.
 * It splits vectors into blocks for processing and measures the results: peak, RMS, a windowed RMS
 * envelope, and that envelope's dominant period found by autocorrelation.
 */
#pragma once

#include "Cavindel.h"
#include "CavindelParameterIndex.h"
#include "processor/HostParameterTable.h"

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

// Shared helpers for the rotary-module tests: a module prepared the way the processor prepares
// it, test signals, and level measurements.
namespace cavindel_test
{
using Values = std::array<float, kNumCavindelParameters>;

// The host parameters' defaults (what a fresh plug-in instance plays with).
inline Values hostDefaults()
{
    // Normalised defaults taken from the host parameter table, one per module parameter.
    return HostParameterTable::normalisedDefaults();
}

inline std::unique_ptr<Cavindel> makePrepared(float sampleRate, int blockSize, const Values& values,
                                              float tempo = 120.0f)
{
    auto module = std::make_unique<Cavindel>();
    module->setSampleRate(sampleRate);
    module->setBlockSize(blockSize, true);
    module->reset();
    module->setTempo(tempo);
    for (int i = 0; i < kNumCavindelParameters; ++i)
        module->setParameter(i, values[static_cast<size_t>(i)]);
    // Parameters are stored with setParameter only, then snapToParameters takes them all up at
    // once; later changes go through change().
    module->snapToParameters();
    return module;
}

inline void change(Cavindel& module, int index, float value)
{
    // The same setParameter plus updateParameter pair the tests use to switch a value mid-stream.
    module.setParameter(index, value);
    module.updateParameter(index);
}

inline std::vector<float> noise(size_t length, unsigned seed = 1, float amplitude = 0.5f)
{
    // A fixed seed gives identical vectors on every call; values are uniform in [−amplitude,
    // amplitude).
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-amplitude, amplitude);
    std::vector<float> samples(length);
    for (auto& s : samples)
        s = distribution(generator);
    return samples;
}

inline std::vector<float> sine(size_t length, double frequency, double sampleRate, float amplitude = 0.5f)
{
    std::vector<float> samples(length);
    for (size_t i = 0; i < length; ++i)
        samples[i] = amplitude * static_cast<float>(
                                     std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / sampleRate));
    return samples;
}

inline void processMono(Cavindel& module, std::vector<float>& samples, int blockSize)
{
    for (size_t start = 0; start < samples.size(); start += static_cast<size_t>(blockSize))
    {
        // The last block may be shorter; e.g. 1000 samples in blocks of 512 run as 512 and 488.
        const auto count = std::min(static_cast<size_t>(blockSize), samples.size() - start);
        module.processMono(samples.data() + start, static_cast<int>(count));
    }
}

inline void processStereo(Cavindel& module, std::vector<float>& left, std::vector<float>& right,
                          int blockSize)
{
    for (size_t start = 0; start < left.size(); start += static_cast<size_t>(blockSize))
    {
        const auto count = std::min(static_cast<size_t>(blockSize), left.size() - start);
        module.processStereo(left.data() + start, right.data() + start, static_cast<int>(count));
    }
}

inline double rms(const std::vector<float>& samples, size_t start = 0, size_t end = 0)
{
    // An end of 0 means the end of the vector; an empty range returns 0.
    if (end == 0 || end > samples.size())
        end = samples.size();
    double sum = 0.0;
    for (size_t i = start; i < end; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return end > start ? std::sqrt(sum / static_cast<double>(end - start)) : 0.0;
}

// Short-window RMS envelope, one value per window.
inline std::vector<double> envelope(const std::vector<float>& samples, size_t window)
{
    std::vector<double> result;
    // A trailing partial window is dropped; e.g. 1000 samples with a window of 441 give 2 values.
    for (size_t start = 0; start + window <= samples.size(); start += window)
        result.push_back(rms(samples, start, start + window));
    return result;
}

// The strongest period (in windows) of an envelope, by autocorrelation of its deviations from
// the mean, searched between the given lags and refined by parabolic interpolation.
inline double dominantPeriod(const std::vector<double>& env, size_t minLag, size_t maxLag)
{
    double mean = 0.0;
    for (double v : env)
        mean += v;
    mean /= static_cast<double>(env.size());

    auto correlation = [&](size_t lag)
    {
        double sum = 0.0;
        for (size_t i = 0; i + lag < env.size(); ++i)
            sum += (env[i] - mean) * (env[i + lag] - mean);
        // Divides by the number of pairs, so longer lags, which have fewer pairs, are not
        // penalised.
        return sum / static_cast<double>(env.size() - lag);
    };

    size_t best = minLag;
    double bestValue = -1.0e300;
    for (size_t lag = minLag; lag <= maxLag; ++lag)
    {
        const double value = correlation(lag);
        if (value > bestValue)
        {
            bestValue = value;
            best = lag;
        }
    }

    // Needs minLag of at least 1 and maxLag + 1 below the envelope length, so that both neighbours
    // exist.
    const double before = correlation(best - 1);
    const double after = correlation(best + 1);
    const double denominator = before - 2.0 * bestValue + after;
    // Vertex of the parabola through three points; e.g. before 0.8, best 1.0 and after 0.9 give an
    // offset of 0.5 × (−0.1) / (−0.3) ≈ +0.167, toward the larger neighbour.
    const double offset = denominator != 0.0 ? 0.5 * (before - after) / denominator : 0.0;
    return static_cast<double>(best) + offset;
}

inline bool allFinite(const std::vector<float>& samples)
{
    for (float s : samples)
        if (!std::isfinite(s))
            return false;
    return true;
}

inline float peak(const std::vector<float>& samples)
{
    // The largest absolute sample, or 0 for an empty vector.
    float result = 0.0f;
    for (float s : samples)
        result = std::max(result, std::abs(s));
    return result;
}
} // namespace cavindel_test
