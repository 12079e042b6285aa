#pragma once

// Glide, ramp and smoothing lengths of the engine scale with the sample rate in powers of two,
// so that a change lasts roughly the same time (about 23 to 46 ms) at every rate.
constexpr int rampLengthForSampleRate(float sampleRate) noexcept
{
    if (sampleRate >= 136000.0f)
        return 8192;
    if (sampleRate >= 68000.0f)
        return 4096;
    if (sampleRate >= 34050.0f)
        return 2048;
    return 1024;
}
