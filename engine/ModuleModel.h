#pragma once

#include "FxBase.h"

#include <juce_events/juce_events.h>

// The complete module interface: channel counts and a change broadcaster on top of FxBase.
class ModuleModel : public FxBase, public juce::ActionBroadcaster
{
public:
    ModuleModel();
    ~ModuleModel() override = default;

    // A bare model processes nothing; concrete modules override these.
    void processStereo(float* left, float* right, int numSamples) override;
    void processMono(float* samples, int numSamples) override;

    virtual void setNumInputs(int numInputs) { numInputs_ = numInputs; }
    virtual int getNumInputs() const { return numInputs_; }
    virtual void setNumOutputs(int numOutputs) { numOutputs_ = numOutputs; }
    virtual int getNumOutputs() const { return numOutputs_; }
    virtual bool isAuxiliaryActive() const { return false; }
    virtual void setAuxiliaryValueA(int value) { auxiliaryValueA_ = value; }
    virtual int getAuxiliaryValueA() const { return auxiliaryValueA_; }
    virtual void setAuxiliaryValueB(int value) { auxiliaryValueB_ = value; }
    virtual int getAuxiliaryValueB() const { return auxiliaryValueB_; }
    virtual bool getModuleFlag() const { return moduleFlag_; }
    virtual void setModuleFlag() { moduleFlag_ = true; }
    virtual void clearModuleFlag() { moduleFlag_ = false; }

    // Mono source: process channel 0 and copy it to channel 1; stereo source: both channels.
    virtual void process(float* channel0, float* channel1, int numSamples);

protected:
    bool moduleFlag_ = false;
    int auxiliaryValueA_ = 0;
    int auxiliaryValueB_ = 0;
    int numInputs_ = 1;
    int numOutputs_ = 1;
};
