#pragma once

#include "StereoPair.h"

// First-order all-pass y[n] = c·x[n] − x[n−1] + c·y[n−1], one or two channels. Plain data: the
// rotary module keeps eight of them and sweeps their coefficients per sample. The memories hold
// both channels as lanes of a pair: lane 0 the first channel (the only one in mono), lane 1 the
// second.
struct AllpassStage
{
    StereoPair previousInput_{};
    StereoPair previousOutput_{};

    void clear() noexcept
    {
        previousInput_ = StereoPair{};
        previousOutput_ = StereoPair{};
    }
    void flush() noexcept { clear(); }

    void processMono(double& sample, float coefficient) noexcept
    {
        const double c = static_cast<double>(coefficient);
        const double x = sample;
        const double y = (c * x - previousInput_[0]) + c * previousOutput_[0];
        previousOutput_[0] = y;
        previousInput_[0] = x;
        sample = y;
    }

    void processStereo(double& left, double& right, float coefficientLeft, float coefficientRight) noexcept
    {
        StereoPair x = makeStereoPair(left, right);
        step(x, makeStereoPair(static_cast<double>(coefficientLeft), static_cast<double>(coefficientRight)));
        left = x[0];
        right = x[1];
    }

    // Both channels with one coefficient, as the rotary module sweeps them; the coefficient
    // comes widened and in both lanes, so that one conversion serves several stages.
    void processStereoPair(StereoPair& x, StereoPair coefficient) noexcept { step(x, coefficient); }

private:
    void step(StereoPair& x, StereoPair c) noexcept
    {
        const StereoPair input = x;
        const StereoPair y = (c * input - previousInput_) + c * previousOutput_;
        previousOutput_ = y;
        previousInput_ = input;
        x = y;
    }
};
