#pragma once

#include <array>
#include <cmath>

// The nineteen tempo-sync divisions, in the one index order shared by the module, the host's
// choice parameter and the editor. A division is the length of one rotation in eighth notes;
// the triplets are the rounded-down decimals, not exact thirds.
struct SyncDivisionTable
{
    struct Division
    {
        const char* label;
        float eighths;
    };

    static constexpr int numDivisions = 19;
    static constexpr float maxIndex = 18.0f;

    // An index outside the table counts as a quarter note.
    static constexpr float fallbackEighths = 2.0f;

    static constexpr std::array<Division, numDivisions> divisions{{
        {"8/1", 64.0f},    {"4/1", 32.0f},    {"2/1", 16.0f},   {"1/1", 8.0f},     {"1/2D", 6.0f},
        {"1/2", 4.0f},     {"1/2T", 2.666f},  {"1/4D", 3.0f},   {"1/4", 2.0f},     {"1/4T", 1.333f},
        {"1/8D", 1.5f},    {"1/8", 1.0f},     {"1/8T", 0.666f}, {"1/16D", 0.75f},  {"1/16", 0.5f},
        {"1/16T", 0.333f}, {"1/32D", 0.375f}, {"1/32", 0.25f},  {"1/32T", 0.166f},
    }};

    // Normalised value (index / 18) to index: the nearest integer, ties to even. Values far
    // outside the range (or NaN) land outside 0..18 and so on the fallback.
    static int indexForValue(float normalisedValue)
    {
        const float scaled = normalisedValue * maxIndex;
        if (!(std::fabs(scaled) < 1.0e6f))
            return -1;
        return static_cast<int>(std::nearbyint(scaled));
    }

    static float eighthsForIndex(int index)
    {
        return index >= 0 && index < numDivisions ? divisions[static_cast<size_t>(index)].eighths
                                                  : fallbackEighths;
    }

    static const char* labelForIndex(int index)
    {
        return index >= 0 && index < numDivisions ? divisions[static_cast<size_t>(index)].label : "";
    }
};
