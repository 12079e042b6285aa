/*
 * Fills the raised-cosine table once at construction, then resets the base state and the read
 * position. Entry i takes the angle i/1024 of a full turn.
 */
#include "WavetableCosRotaryOsc.h"

WavetableCosRotaryOsc::WavetableCosRotaryOsc()
{
    for (int i = 0; i < tableSize; ++i)
    {
        const float angle = static_cast<float>(i) * 0.0009765625f * 6.2831855f;
        table_[static_cast<std::size_t>(i)] = std::cos(angle) * 0.5f + 0.5f;
    }
    WavetableCosRotaryOsc::clearState();
    WavetableCosRotaryOsc::initialise();
}

WavetableCosRotaryOsc::~WavetableCosRotaryOsc() = default;

void WavetableCosRotaryOsc::clearState()
{
    OscBaseClass::clearState();
    // Position 0 reads index 0, the table's peak of 1.0.
    tablePosition_ = 0;
}

void WavetableCosRotaryOsc::initialise()
{
    OscBaseClass::initialise();
    tablePosition_ = 0;
}
