#pragma once

#include "DspBase.h"

// Block objects: work in place on buffers of single-precision samples.
class FxModuleBase : public DspBase
{
public:
    FxModuleBase() { name_ = "FxModuleBase"; }

    virtual void processStereo(float* left, float* right, int numSamples) = 0;
    virtual void processMono(float* samples, int numSamples) = 0;
};
