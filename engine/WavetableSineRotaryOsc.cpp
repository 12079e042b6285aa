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
    tablePosition_ = 0.0f;
}

void WavetableSineRotaryOsc::initialise()
{
    OscBaseClass::initialise();
    tablePosition_ = 0.0f;
}

void WavetableSineRotaryOsc::update()
{
    // Table positions per sample. Any rate the table cannot follow (negative, at or above the
    // sample rate, infinite, NaN, or a broken sample rate) is folded back into the table.
    float increment = frequency_ * static_cast<float>(tableSize) / sampleRate_;
    if (!(increment >= 0.0f && increment < static_cast<float>(tableSize)))
        increment = wrapIntoRange(increment, static_cast<float>(tableSize));
    increment_ = increment;
}
