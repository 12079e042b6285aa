#pragma once

// Root of the engine's class tree: every signal-processing object has a sample rate, a display
// name and the same reset/update life cycle.
class DspBase
{
public:
    DspBase() = default;
    virtual ~DspBase() = default;

    virtual void setSampleRate(float sampleRate) { sampleRate_ = sampleRate; }
    virtual float getSampleRate() const { return sampleRate_; }
    virtual const char* getName() const { return name_ != nullptr ? name_ : ""; }

    // Brings the object to the start of a run: forget the signal, then restart the running values.
    virtual void reset()
    {
        clearState();
        initialise();
    }
    virtual void clearState() {}
    virtual void flushState() { clearState(); }
    virtual void initialise() {}
    virtual void update() {}

protected:
    float sampleRate_ = 44100.0f;
    const char* name_ = "DspBase";
};
