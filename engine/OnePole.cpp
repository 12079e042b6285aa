/*
 * Holds the one-pole filter's setup. setCutoff only stores the frequency, and update() turns it
 * into the gains that the scalar and pair steps read.
 */
#include "OnePole.h"

#include <cmath>

OnePole::OnePole()
{
    OnePole::clearState();
    // Until update() runs, both gains are zero, so the low-pass outputs 0 and the high-pass passes
    // its input unchanged.
    OnePole::initialise();
}

OnePole::~OnePole() = default;

void OnePole::clearState()
{
    lowpassMemory_ = StereoPair{};
}

void OnePole::initialise()
{
    inputGain_ = 0.0;
    feedback_ = 0.0;
    inputGainPair_ = StereoPair{};
    feedbackPair_ = StereoPair{};
}

void OnePole::update()
{
    constexpr double pi = 3.14159265358979323846;
    // At 10 Hz and 48 kHz, x is about 0.99869, so each step keeps that share of the memory and
    // takes 0.00131 of the input.
    const double x = std::exp(-2.0 * pi * static_cast<double>(cutoffHz_) / static_cast<double>(sampleRate_));
    feedback_ = -x;
    inputGain_ = 1.0 - x;
    inputGainPair_ = splat(inputGain_);
    feedbackPair_ = splat(feedback_);
}

void OnePole::setCutoff(float hz)
{
    cutoffHz_ = hz;
}

float OnePole::getCutoff() const
{
    return cutoffHz_;
}
