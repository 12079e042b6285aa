#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The built-in input for a render without a file: a detuned saw chord (A minor, slightly
// different in the two channels so stereo processing has something to work on) with short
// noise bursts on every beat at 120 bpm, which make the rotation easy to hear and the
// crossover's effect on broadband material easy to see. Deterministic: the same call gives the
// same samples.
class TestSignal
{
public:
    static constexpr double defaultSampleRate = 48000.0;
    static constexpr double defaultSeconds = 4.0;

    static juce::AudioBuffer<float> create(double sampleRate = defaultSampleRate,
                                           double seconds = defaultSeconds, int numChannels = 2);
};
