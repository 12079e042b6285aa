#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// The input every benchmark processes: a saw chord with noise, the same samples for our module,
// our bundles and the third-party plug-in, so the figures compare like with like.
class BenchSignal
{
public:
    static std::vector<float> make(int numSamples, int channel)
    {
        std::vector<float> samples(static_cast<size_t>(numSamples));
        std::uint32_t noise = 0x9e3779b9u + static_cast<std::uint32_t>(channel) * 7919u;
        double phase = 0.0;
        for (auto& s : samples)
        {
            noise = noise * 1664525u + 1013904223u;
            const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
            phase += 0.0051 * (1.0 + 0.01 * channel);
            if (phase >= 1.0)
                phase -= 1.0;
            s = static_cast<float>(0.3 * (2.0 * phase - 1.0) + 0.05 * white);
        }
        return samples;
    }
};
