#pragma once

// Second root of the engine, for per-sample gain objects that need neither a name nor the
// clear/initialise/update life cycle of DspBase.
class CommonBase
{
public:
    CommonBase() = default;
    virtual ~CommonBase() = default;

    virtual void setSampleRate(float sampleRate) { sampleRate_ = sampleRate; }
    virtual void reset() {}
    virtual void processStereo(double& left, double& right) = 0;
    virtual void processMono(double& sample) = 0;

protected:
    float sampleRate_ = 44100.0f;
};
