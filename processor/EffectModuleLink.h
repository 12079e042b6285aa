#pragma once

#include "HostParameterTable.h"
#include "engine/Cavindel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// Hands the host parameters' values to the rotary module. A single change goes through the
// module's own lock-free hand-over at once, from whatever thread made it; a resynchronisation
// resets the module and gives it every value. The module only ever sees finite values within
// 0..1, and switches as exactly 0 or 1.
class EffectModuleLink
{
public:
    using Parameters = std::array<juce::RangedAudioParameter*, HostParameterTable::size>;

    // The flags belong to the processor (the editor reads them); the link keeps them current.
    EffectModuleLink(Cavindel& module, const Parameters& parameters, std::atomic<bool>& synced,
                     std::atomic<bool>& prepared, std::atomic<float>& tempoBpm);

    // The value the module gets for a parameter: the framework parameter's own value, limited;
    // when that is not a number, the value the module had.
    float valueFor(int index) const;
    // The value last handed to the module.
    float lastValue(int index) const { return lastValues_[static_cast<size_t>(index)].load(); }
    // Records the parameter's value as the module's without telling the module (initialisation:
    // the module gets every value when it is first prepared).
    void remember(int index);

    // One changed value; the module starts moving to it only when it is synchronised.
    void push(int index);
    void update(int index);

    // Brings the module in line with the parameters: reset, tempo, every value, snap.
    void resync();
    void resyncIfPrepared();
    void markUnsynced() { synced_ = false; }

private:
    Cavindel& module_;
    const Parameters& parameters_;
    std::atomic<bool>& synced_;
    std::atomic<bool>& prepared_;
    std::atomic<float>& tempoBpm_;
    // Always finite, 0..1.
    std::array<std::atomic<float>, HostParameterTable::size> lastValues_{};

    JUCE_DECLARE_NON_COPYABLE(EffectModuleLink)
};
