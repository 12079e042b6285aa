#pragma once

#include "engine/Cavindel.h"
#include "processor/HostParameterTable.h"

// The rotary module set up for a benchmark as a fresh plug-in instance sets it up when it is
// prepared: rate, block size, a cleared state, 120 BPM and every parameter at its default.
class BenchModule
{
public:
    static void prepare(Cavindel& module, double sampleRate, int blockSize, bool stereoOn)
    {
        module.setSampleRate(static_cast<float>(sampleRate));
        module.setBlockSize(blockSize, true);
        module.reset();
        module.setTempo(120.0f);
        constexpr auto defaults = HostParameterTable::normalisedDefaults();
        for (int i = 0; i < Cavindel::numParameters; ++i)
            module.setParameter(i, defaults[static_cast<size_t>(i)]);
        module.setParameter(kStereoOn, stereoOn ? 1.0f : 0.0f);
        module.snapToParameters();
    }
};
