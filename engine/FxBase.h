#pragma once

#include "FxModuleBase.h"

// What an effect module adds to a block object: normalised parameters by index, a block size
// with the buffers that go with it, and the host tempo.
class FxBase : public FxModuleBase
{
public:
    FxBase() = default;

    virtual void setParameter(int index, float value) = 0;
    virtual void updateParameter(int index) = 0;
    virtual float getDefaultParameterValue(int index) const = 0;
    virtual float getParameter(int index) const { return parameters_ != nullptr ? parameters_[index] : 0.0f; }
    virtual float* getParameters() { return parameters_; }
    virtual const char* getParameterName(int index) const = 0;
    virtual int getNumParameters() const { return numParameters_; }
    virtual void setBlockSize(int blockSize, bool reallocate) = 0;
    virtual int getBlockSize() const { return blockSize_; }
    virtual void allocateBuffers(int numSamples, bool reallocate) = 0;
    virtual void setTempo(float bpm) { tempo_ = bpm; }
    virtual float getTempo() const { return tempo_; }
    virtual void snapToParameters() = 0;

protected:
    float* parameters_ = nullptr; // owned by the derived module
    int numParameters_ = 0;
    int blockSize_ = 0;
    float tempo_ = 120.0f;
    float lastTempo_ = -1.0f;
};
