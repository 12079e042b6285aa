#pragma once

#include "engine/CavindelParameterIndex.h"
#include "engine/SyncDivisionTable.h"

#include <array>
#include <string_view>

// The fourteen host parameters, each described once: what the processor creates for the host,
// what the value texts and the render tool's parser show and accept, what the benchmark and the
// tests start from. Plain constants without the framework, so that any part of the system (the
// module's own tests included) can read them.

enum class ParameterKind
{
    onOff,  // a switch: 0 or 1
    number, // a continuous value, normalised 0..1 as the host sees it
    choice  // one of a list, normalised as index / (number of choices - 1)
};

// How a value is shown to people and read back from what they type. The conversions themselves
// live beside the value texts (ParameterValueText).
enum class ValueDisplay
{
    onOff,        // "On" / "Off"
    division,     // the division's label, "8/1" ... "1/32T"
    rateHz,       // the free rotation rate in hertz, 0 to 20
    tenfold,      // 0 to 10
    crossoverHz,  // the crossover frequency in hertz, 10 to 1000
    mixPercent,   // "Dry: x%, Wet: y%", typed as the wet percentage
    widthPercent, // 0 to 100, the unit shown as the parameter's label
};

struct ParameterFacts
{
    CavindelParameterIndex index;
    const char* id;   // the host's stable identifier
    const char* name; // the host's name, and the key of the parameter in patch documents
    ParameterKind kind;
    float defaultValue; // a switch 0 or 1, a number its normalised value, a choice its index
    int numChoices;     // choices only; 0 otherwise
    const char* label;  // the unit the host shows after the value text
    ValueDisplay display;

    // The default as the host parameter reports it (a choice's index over its last index).
    constexpr float normalisedDefault() const
    {
        return kind == ParameterKind::choice ? defaultValue / static_cast<float>(numChoices - 1)
                                             : defaultValue;
    }
};

struct HostParameterTable
{
    static constexpr int size = kNumCavindelParameters;

    // Index order is the parameters' one number everywhere (host list, slots, module).
    static constexpr std::array<ParameterFacts, size> parameters{{
        {kOnBypass, "FCvd_000000", "onBypass", ParameterKind::onOff, 1.0f, 0, "", ValueDisplay::onOff},
        {kReverseOn, "FCvd_000100", "reverseOn", ParameterKind::onOff, 0.0f, 0, "", ValueDisplay::onOff},
        {kRate, "FCvd_000200", "rate", ParameterKind::number, 0.59454f, 0, "Hz", ValueDisplay::rateHz},
        {kRateSync, "FCvd_000201", "rateSync", ParameterKind::choice, 3.0f, SyncDivisionTable::numDivisions,
         "", ValueDisplay::division},
        {kDepth, "FCvd_000300", "depth", ParameterKind::number, 0.7933f, 0, "", ValueDisplay::tenfold},
        {kDistance, "FCvd_000400", "distance", ParameterKind::number, 0.68994f, 0, "", ValueDisplay::tenfold},
        {kIntensity, "FCvd_000500", "intensity", ParameterKind::number, 1.0f, 0, "", ValueDisplay::tenfold},
        {kCrossoverShiftOn, "FCvd_000600", "crossoverShiftOn", ParameterKind::onOff, 0.0f, 0, "",
         ValueDisplay::onOff},
        {kCrossoverFreq, "FCvd_000700", "crossoverFreq", ParameterKind::number, 0.37727f, 0, "Hz",
         ValueDisplay::crossoverHz},
        {kMix, "FCvd_000800", "mix", ParameterKind::number, 0.58013f, 0, "", ValueDisplay::mixPercent},
        {kDryLevel, "FCvd_000900", "level", ParameterKind::number, 0.76244f, 0, "", ValueDisplay::tenfold},
        {kWidth, "FCvd_001000", "width", ParameterKind::number, 0.5f, 0, "%", ValueDisplay::widthPercent},
        {kStereoOn, "FCvd_001100", "stereoOn", ParameterKind::onOff, 0.0f, 0, "", ValueDisplay::onOff},
        {kSyncOn, "FCvd_001200", "syncOn", ParameterKind::onOff, 0.0f, 0, "", ValueDisplay::onOff},
    }};

    static constexpr const ParameterFacts& at(int index) { return parameters[static_cast<size_t>(index)]; }

    static constexpr bool isSwitch(int index) { return at(index).kind == ParameterKind::onOff; }

    // The position of the parameter with this name or host identifier; -1 when there is none.
    static constexpr int find(std::string_view nameOrId)
    {
        for (const auto& facts : parameters)
            if (nameOrId == facts.name || nameOrId == facts.id)
                return facts.index;
        return -1;
    }

    // What a fresh instance hands the module after preparation: every default, normalised.
    static constexpr std::array<float, size> normalisedDefaults()
    {
        std::array<float, size> values{};
        for (const auto& facts : parameters)
            values[static_cast<size_t>(facts.index)] = facts.normalisedDefault();
        return values;
    }
};

// The table's order is the index order: checked once, here.
static_assert(
    []
    {
        for (int i = 0; i < HostParameterTable::size; ++i)
            if (HostParameterTable::at(i).index != i)
                return false;
        return true;
    }(),
    "the parameter table is out of index order");
