#pragma once

#include "DspBase.h"

// Per-sample objects: one double-precision sample, or one stereo pair, at a time.
class ModuleBase : public DspBase
{
public:
    ModuleBase() { name_ = "ModuleBase"; }

    virtual void processStereo(double& left, double& right) = 0;
    virtual void processMono(double& sample) = 0;
};
