#pragma once

#include "DspBase.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Base of the control oscillators. The target advance per sample (increment_) never applies at
// once: tick() glides the applied advance linearly toward it, so a rate change never makes the
// control signal jump or bend abruptly.
class OscBaseClass : public DspBase
{
public:
    static constexpr int tableBits = 10;
    static constexpr int tableSize = 1 << tableBits;
    using Table = std::array<float, tableSize>;

    // A place in the wave as a fraction of one period in 64-bit fixed point: the integer's whole
    // range is one period, its top bits are the table index and the bits below them the weight of
    // the linear interpolation. Advances add up exactly and wrap by themselves, so even the
    // slowest rotation at the highest sample rate (about 2^-26 of a period per sample) keeps its
    // speed to better than one part in 10^10 anywhere in the period. A float position would round
    // every advance the same way once the advance is only a few of its steps: the rotation would
    // run too fast or too slow, differently in each octave of positions, or stop altogether.
    using Phase = std::uint64_t;

    OscBaseClass() = default;
    ~OscBaseClass() override;

    void setSampleRate(float sampleRate) override;
    void clearState() override;
    void initialise() override;
    void update() override;

    virtual void setFrequency(float hz);
    virtual float getFrequency() const;
    virtual void setPhase(float phase);
    virtual float getPhase() const;
    virtual void setAmplitude(float amplitude);
    virtual float getAmplitude() const;
    virtual void snapGlide();
    virtual float tick() = 0;

    // A wavetable read with a fixed advance per sample: what tick() does while no glide runs.
    // Kernels take one for a stretch of samples (readStretch), keep it in registers, and hand
    // the position back (resume); the outputs are exactly those of as many tick() calls.
    struct TableReader
    {
        const Table* table;
        Phase position;
        Phase increment;

        forcedinline float next() noexcept
        {
            const float out = at(position);
            advance();
            return out;
        }

        // The table interpolated linearly at p. The 24 bits below the index convert to float
        // exactly, so the weight is the position's own to 2^-24 of a table step.
        forcedinline float at(Phase p) const noexcept
        {
            const auto i = static_cast<std::size_t>(p >> indexShift);
            const auto j = (i + 1) & static_cast<std::size_t>(tableSize - 1);
            const auto weight = static_cast<std::int32_t>((p >> weightShift) & weightMask);
            const float frac = static_cast<float>(weight) * weightScale;
            return (1.0f - frac) * (*table)[i] + frac * (*table)[j];
        }

        // Past the end of the period the sum wraps to its start by itself.
        forcedinline void advance() noexcept { position += increment; }
    };

    // True while no glide runs: every tick then advances by the same amount.
    bool isGlideSettled() const noexcept
    {
        return increment_ == lastTarget_ && glideCounter_ >= glideLength_;
    }

protected:
    static constexpr int indexShift = 64 - tableBits;
    static constexpr int weightBits = 24;
    static constexpr int weightShift = indexShift - weightBits;
    static constexpr Phase weightMask = (Phase{1} << weightBits) - 1;
    static constexpr float weightScale = 1.0f / static_cast<float>(1 << weightBits);

    TableReader readerFor(const Table& table, Phase position) const noexcept
    {
        return {&table, position, currentIncrement_};
    }

    // The advance per sample of frequency_ at the sample rate. Any rate the wave cannot follow
    // (negative, at or above the sample rate, infinite, NaN, or a broken sample rate) is folded
    // back into one period per sample.
    Phase incrementForFrequency() const noexcept;

    // Brings a value that should lie in [0, length) back into that range: the sampled oscillator
    // at frequency f sounds like f modulo the sample rate, and NaN has no position, so it gives 0.
    // Only reached for values outside the range, never on the normal path.
    static double wrapIntoRange(double value, double length) noexcept;

    // One glide step toward increment_; restarts the glide from the advance reached so far
    // whenever the target has changed. The last step lands on the target itself.
    void stepGlide() noexcept
    {
        if (increment_ != lastTarget_)
            startGlide();
        if (glideCounter_ < glideLength_)
        {
            ++glideCounter_;
            currentIncrement_ = glideCounter_ == glideLength_ ? lastTarget_ : currentIncrement_ + glideStep_;
        }
    }

    // One output of a wavetable oscillator: glide step, linear interpolation at the position
    // before the advance, then the advance.
    float tickTable(const Table& table, Phase& position) noexcept
    {
        stepGlide();
        TableReader reader{&table, position, currentIncrement_};
        const float out = reader.next();
        position = reader.position;
        return out;
    }

    float frequency_ = 0.0f;
    float amplitude_ = 1.0f;
    float phase_ = 0.0f;
    Phase increment_ = 0;
    int glideCounter_ = 0;
    int glideLength_ = 0;
    Phase glideStep_ = 0; // added modulo 2^64: a step down is held as its two's complement
    Phase currentIncrement_ = 0;
    Phase lastTarget_ = 0;

private:
    void startGlide() noexcept;
};
