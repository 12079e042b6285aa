/*
 * Fills a buffer channel by channel with three summed sawtooth voices, plus a short noise burst at
 * the start of each half-second beat, then fades both ends. Each channel seeds its own random
 * generator from its index and tunes its saws slightly sharper, so the channels differ. Every call
 * with the same arguments gives the same samples.
 */
#include "TestSignal.h"

#include <array>
#include <cmath>

juce::AudioBuffer<float> TestSignal::create(double sampleRate, double seconds, int numChannels)
{
    // Rounded to the nearest sample and clamped at zero, so a negative duration gives an empty
    // buffer; 48000 Hz for 4 s gives 192000 samples.
    const int numSamples = juce::jmax(0, static_cast<int>(std::lround(sampleRate * seconds)));
    // At least one channel, even when numChannels is zero or negative.
    juce::AudioBuffer<float> buffer(juce::jmax(1, numChannels), numSamples);
    buffer.clear();

    constexpr std::array<double, 3> chordHz{220.0, 261.63, 329.63};
    constexpr double sawLevel = 0.12;
    constexpr double noiseLevel = 0.3;
    const double beatSeconds = 0.5;
    const double burstSeconds = 0.06;
    const double fadeSeconds = 0.01;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        juce::Random random(1234 + channel);
        // Channel 1 runs its saws 0.2% sharp, so 220 Hz becomes 220.44 Hz.
        const double detune = 1.0 + 0.002 * channel;
        std::array<double, chordHz.size()> phases{};
        auto* out = buffer.getWritePointer(channel);

        for (int i = 0; i < numSamples; ++i)
        {
            const double t = i / sampleRate;
            double sample = 0.0;
            for (size_t v = 0; v < chordHz.size(); ++v)
            {
                // A phase in [0, 1) maps to a saw from -1 to +1, so the three voices together peak
                // at 0.36 before any noise.
                sample += sawLevel * (2.0 * phases[v] - 1.0);
                phases[v] += chordHz[v] * detune / sampleRate;
                if (phases[v] >= 1.0)
                    phases[v] -= 1.0;
            }

            const double intoBeat = std::fmod(t, beatSeconds);
            // Drawn on every sample, inside a burst or not, so the generator advances at a fixed
            // rate.
            const double noise = 2.0 * random.nextDouble() - 1.0;
            if (intoBeat < burstSeconds)
            {
                // Rises linearly over the first 10 ms, then falls by the fraction of 60 ms elapsed
                // since then; just before 60 ms it is about 1 - 0.05/0.06 ≈ 0.17.
                const double envelope = intoBeat < fadeSeconds
                                            ? intoBeat / fadeSeconds
                                            : 1.0 - (intoBeat - fadeSeconds) / burstSeconds;
                sample += noiseLevel * juce::jmax(0.0, envelope) * noise;
            }

            // Short fades at both ends, so the file starts and stops without a click.
            const double edge = juce::jmin(t, seconds - t);
            // edge is the time to the nearer end; a sample past the stated length gives a negative
            // edge, which jmax turns into zero gain.
            if (edge < fadeSeconds)
                sample *= juce::jmax(0.0, edge / fadeSeconds);

            out[i] = static_cast<float>(sample);
        }
    }
    return buffer;
}
