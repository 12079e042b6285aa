#pragma once

#include "DspBase.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <cstddef>

// Base of the control oscillators. The target advance per sample (increment_) never applies at
// once: tick() glides the applied advance linearly toward it, so a rate change never makes the
// control signal jump or bend abruptly.
class OscBaseClass : public DspBase
{
public:
    static constexpr int tableSize = 1024;
    using Table = std::array<float, tableSize>;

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
        float position;
        float increment;

        forcedinline float next() noexcept
        {
            const float out = at(position);
            advance();
            return out;
        }

        // The table interpolated linearly at p, which lies in [0, tableSize).
        forcedinline float at(float p) const noexcept
        {
            // Truncation is the floor, and the masks only restate the range.
            const int i = static_cast<int>(p) & (tableSize - 1);
            const float frac = p - static_cast<float>(i);
            const int j = (i + 1) & (tableSize - 1);
            return (1.0f - frac) * (*table)[static_cast<std::size_t>(i)] +
                   frac * (*table)[static_cast<std::size_t>(j)];
        }

        // The advance with a single wrap.
        forcedinline void advance() noexcept
        {
            float next = position + increment;
            if (next >= static_cast<float>(tableSize))
                next -= static_cast<float>(tableSize);
            // Rounding at the top of a glide, or a glide that overshoots below zero, can leave the
            // sum just outside the table; the compare is all the normal path pays.
            if (!(next >= 0.0f && next < static_cast<float>(tableSize)))
                next = wrapIntoRange(next, static_cast<float>(tableSize));
            position = next;
        }
    };

    // True while no glide runs: every tick then advances by the same amount.
    bool isGlideSettled() const noexcept
    {
        return increment_ == lastTarget_ && glideCounter_ >= glideLength_;
    }

protected:
    TableReader readerFor(const Table& table, float position) const noexcept
    {
        return {&table, position, currentIncrement_};
    }

    // Brings a value that should lie in [0, length) back into that range: the sampled oscillator
    // at frequency f sounds like f modulo the sample rate, and NaN has no position, so it gives 0.
    // Only reached for values outside the range, never on the normal path.
    static float wrapIntoRange(float value, float length) noexcept;

    // One glide step toward increment_; restarts the glide from the advance reached so far
    // whenever the target has changed.
    void stepGlide() noexcept
    {
        if (increment_ != lastTarget_)
        {
            lastTarget_ = increment_;
            glideCounter_ = 0;
            glideStep_ = (increment_ - currentIncrement_) * glideLengthInverse_;
        }
        if (glideCounter_ < glideLength_)
        {
            currentIncrement_ += glideStep_;
            ++glideCounter_;
        }
    }

    // One output of a wavetable oscillator: glide step, linear interpolation at the position
    // before the advance, then the advance with a single wrap.
    float tickTable(const Table& table, float& position) noexcept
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
    float increment_ = 0.0f;
    int glideCounter_ = 0;
    int glideLength_ = 0;
    float glideStep_ = 0.0f;
    float currentIncrement_ = 0.0f;
    float lastTarget_ = 0.0f;
    float glideLengthInverse_ = 0.0f;
};
