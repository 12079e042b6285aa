#pragma once

#include "OscBaseClass.h"

// Slow control oscillator reading one period of a raised cosine: 1.0 at index 0, 0.5 at 256, 0.0 at 512;
// output 0 to 1. The table lives inside the object, so nothing is allocated after construction.
class WavetableCosRotaryOsc final : public OscBaseClass
{
public:
    WavetableCosRotaryOsc();
    ~WavetableCosRotaryOsc() override;

    void clearState() override;
    void initialise() override;

    float tick() override { return tickTable(table_, tablePosition_); }

    // Only while the glide is settled (see OscBaseClass::TableReader).
    TableReader readStretch() const noexcept { return readerFor(table_, tablePosition_); }
    void resume(const TableReader& reader) noexcept { tablePosition_ = reader.position; }

private:
    Table table_{};
    Phase tablePosition_ = 0;
};
