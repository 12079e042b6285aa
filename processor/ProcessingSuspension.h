#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Suspends a processor's audio for bulk changes, counted. The framework's suspension is one
// flag: two bulk changes on different threads (a host program change and the editor's A/B
// switch) would let the first one's resume switch audio back on while the second still resets
// the module. The count lives under the same callback lock as the flag.
//
// Never begin a suspension while holding the slot lock: the audio thread holds the callback
// lock while it runs, and a bulk change takes the two in this order.
class ProcessingSuspension
{
public:
    explicit ProcessingSuspension(juce::AudioProcessor& processor)
        : processor_(processor)
    {
    }

    void begin();
    void end();

    // Suspended for the lifetime of the scope.
    class Scope
    {
    public:
        explicit Scope(ProcessingSuspension& suspension)
            : suspension_(suspension)
        {
            suspension_.begin();
        }
        ~Scope() { suspension_.end(); }

    private:
        ProcessingSuspension& suspension_;
        JUCE_DECLARE_NON_COPYABLE(Scope)
    };

private:
    juce::AudioProcessor& processor_;
    int depth_ = 0; // guarded by the processor's callback lock

    JUCE_DECLARE_NON_COPYABLE(ProcessingSuspension)
};
