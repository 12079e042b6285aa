#pragma once

// The fourteen parameters of the rotary effect. One number per parameter everywhere: the
// module's parameter array, the host parameter list, the program slots and the editor.
enum CavindelParameterIndex : int
{
    kOnBypass = 0,
    kReverseOn,
    kRate,
    kRateSync,
    kDepth,
    kDistance,
    kIntensity,
    kCrossoverShiftOn,
    kCrossoverFreq,
    kMix,
    kDryLevel,
    kWidth,
    kStereoOn,
    kSyncOn,
    kNumCavindelParameters
};
