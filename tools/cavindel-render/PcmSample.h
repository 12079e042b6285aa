#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Integer PCM samples and floating point, converted as other audio tools convert them: a sample
// of N bits stands for its value over 2^(N-1), so that negative full scale is exactly -1 and a
// sample of up to 24 bits comes back unchanged from float to the same depth. Writing rounds to
// the nearest step and clips at full scale; there is no dither.
class PcmSample
{
public:
    static float toFloat(juce::int64 value, int bits)
    {
        return static_cast<float>(static_cast<double>(value) / scale(bits));
    }

    static juce::int32 fromFloat(float sample, int bits)
    {
        const double full = scale(bits);
        const double clipped =
            juce::jlimit(-full, full - 1.0, std::round(static_cast<double>(sample) * full));
        return static_cast<juce::int32>(clipped);
    }

private:
    static double scale(int bits) { return std::ldexp(1.0, bits - 1); }
};
