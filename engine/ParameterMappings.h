#pragma once

#include <cmath>

// Value mappings shared by the module, the host parameters' value texts and the editor, so the
// three always agree to the last bit. All single precision, evaluated in the order written.

// Normalised crossover value to hertz: 10 Hz at 0, about 500 Hz at 0.5, 1000 Hz at 1.
inline float crossoverFrequencyHz(float value)
{
    return ((std::pow(1.04121995f, value) - 1.0f) * 24.2600975f) * 990.0f + 10.0f;
}

// Normalised rate to the free rotation rate: 0 Hz at 0, 5 Hz at 0.5, 20 Hz at 1.
inline float freeRateHz(float value)
{
    return ((std::pow(9.0f, value) - 1.0f) * 0.125f) * 20.0f;
}
