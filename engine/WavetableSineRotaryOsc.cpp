/*
 * Fills the raised-sine table once at construction, then resets the base state and the read
 * position. Entry i takes the angle i/1024 of a full turn.
 */
#include "WavetableSineRotaryOsc.h"

WavetableSineRotaryOsc::WavetableSineRotaryOsc()
{
    for (int i = 0; i < tableSize; ++i)
    {
        const float angle = static_cast<float>(i) * 0.0009765625f * 6.2831855f;
        table_[static_cast<std::size_t>(i)] = std::sin(angle) * 0.5f + 0.5f;
    }
    WavetableSineRotaryOsc::clearState();
    WavetableSineRotaryOsc::initialise();
}

WavetableSineRotaryOsc::~WavetableSineRotaryOsc() = default;

void WavetableSineRotaryOsc::clearState()
{
    OscBaseClass::clearState();
    // Position 0 reads index 0, the value 0.5, rising from there.
    tablePosition_ = 0;
}

void WavetableSineRotaryOsc::initialise()
{
    OscBaseClass::initialise();
    tablePosition_ = 0;
}
