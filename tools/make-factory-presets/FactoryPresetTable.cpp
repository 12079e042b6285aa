/*
 * Holds the fixed list of factory presets, each a name plus parameter settings written as typed
 * text. The list is built once, on the first call, and kept for the life of the program. An empty
 * settings list means the preset is the processor's initial state, unchanged.
 */
#include "FactoryPresetTable.h"

// A function-local static: it is built on first use, and every later call returns the same vector.
const std::vector<FactoryPreset>& FactoryPresetTable::getPresets()
{
    // "Init" and "Black Hole" both hold the processor's initial values: every program starts on
    // "Black Hole" and its B channel on "Init" with exactly those values.
    static const std::vector<FactoryPreset> presets{
        {"Init", {}},
        {"Black Hole", {}},
        {"Slow Chorale",
         {{"rate", "0.8"},
          {"depth", "6"},
          {"distance", "6"},
          {"intensity", "6"},
          {"crossoverFreq", "800"},
          {"mix", "50"}}},
        {"Fast Tremolo",
         {{"rate", "7"}, {"depth", "9"}, {"distance", "2"}, {"intensity", "10"}, {"mix", "70"}}},
        {"Gentle Swirl",
         {{"rate", "1.8"},
          {"depth", "4"},
          {"distance", "8"},
          {"intensity", "5"},
          {"mix", "35"},
          {"level", "5"}}},
        {"Synced Quarters",
         {{"syncOn", "on"}, {"rateSync", "1/4"}, {"depth", "8"}, {"intensity", "9"}, {"mix", "60"}}},
        {"Synced Bars",
         {{"syncOn", "on"}, {"rateSync", "2/1"}, {"depth", "7"}, {"distance", "5"}, {"mix", "55"}}},
        {"Wide Stereo",
         {{"stereoOn", "on"},
          {"width", "100"},
          {"rate", "3"},
          {"depth", "7"},
          {"mix", "65"},
          {"level", "5"}}},
        {"Reverse Spin", {{"reverseOn", "on"}, {"rate", "4.5"}, {"stereoOn", "on"}, {"width", "80"}}},
        {"Low Shift", {{"crossoverShiftOn", "on"}, {"crossoverFreq", "300"}, {"rate", "2.5"}, {"mix", "60"}}},
    };
    // The order here is the order in which the presets are written out.
    return presets;
}
