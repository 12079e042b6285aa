#pragma once

#include "EditorSharedState.h"
#include "EffectModuleLink.h"
#include "ProcessingSuspension.h"
#include "ProgramSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

// The twelve program slots with their channels A and B: which is live, the values each holds,
// and every change that moves them.
//
// Threads. Parameter changes arrive on any thread (the audio thread included, and while a bulk
// change runs) and take no lock: post() records the value, and whoever holds the slot lock next
// stores it in the live channel, before anything reads the slots. Every read and write of the
// slots runs under the slot lock, through a Locked view; every bulk change (program switch, A/B
// switch, state restore, preset load) runs with processing suspended and the lock held, so a
// racing change never lands in the wrong slot or channel.
// Lock order: the callback lock (suspension) is never taken while the slot lock is held. Never
// call into the bank from a parameter listener callback other than post(): the framework holds
// the parameter's listener lock there, and a bulk change takes the two the other way round.
class ProgramBank
{
public:
    static constexpr int numPrograms = 12;
    static constexpr int numChannels = ProgramSlot::numChannels;
    using Slots = std::array<ProgramSlot, numPrograms>;
    using Values = std::array<float, HostParameterTable::size>;
    using Parameters = EffectModuleLink::Parameters;

    // The slots and the current program number are the processor's members; the bank is the
    // only code that touches them.
    ProgramBank(Slots& slots, std::atomic<int>& currentProgram, const Parameters& parameters,
                EffectModuleLink& module, ProcessingSuspension& suspension, EditorSharedState& editor);

    static bool isValidProgram(int slot) { return slot >= 0 && slot < numPrograms; }
    static bool isValidChannel(int channel) { return channel >= 0 && channel < numChannels; }
    static bool isValidParameter(int index) { return index >= 0 && index < HostParameterTable::size; }

    // The slots while the lock is held; only the bank hands one out.
    class Locked
    {
    public:
        ProgramSlot& slot(int index) { return bank_.slots_[static_cast<size_t>(index)]; }
        int currentProgram() const { return bank_.currentProgram_.load(); }
        ProgramSlot& currentSlot() { return slot(currentProgram()); }

        // Changes what is live. What was posted so far is stored first: it belongs to the
        // program and channel that were live when it arrived.
        void makeProgramCurrent(int index);
        void makeChannelLive(int channel);

        // The live values to the framework parameters, telling neither the host nor the routing.
        void setParametersQuietly();

    private:
        friend class ProgramBank;
        explicit Locked(ProgramBank& bank)
            : bank_(bank)
        {
        }
        ProgramBank& bank_;
    };

    // Runs function(Locked&) under the slot lock and returns its result.
    template <typename Function>
    auto withLock(Function&& function);

    // A change of many parameter values at once: processing suspended, the module unsynchronised,
    // assign(Locked&) sets framework parameters (each goes through the routing), then the module
    // is resynchronised when prepared.
    template <typename Assign>
    void runParameterChange(Assign&& assign);

    // A change of what is live: edit(Locked&) changes slots, program or channel, then the live
    // channel goes to the parameters and the module as above, and the editor is asked to show
    // everything anew.
    template <typename Edit>
    void runBulkChange(Edit&& edit);

    // A routed parameter change, from any thread; takes no lock.
    void post(int index, float value);

    void initialise(const Values& initialValues, const juce::String& presetPath);
    void selectProgram(int index);
    void selectChannel(int channel);
    // Copies the values of one channel of the current program onto the other. A copy is a
    // starting point for editing, not a second load of the preset: the destination keeps its own
    // preset path, so switching channels still shows which preset each one came from.
    void copyChannel(int sourceChannel, int destinationChannel);
    void resyncModuleIfPrepared();

    // Guarded single reads and writes; out-of-range arguments read as empty or 0 and write nothing.
    ProgramSlot getSlot(int slot);
    int getActiveChannel(int slot);
    juce::String getPresetPath(int slot, int channel);
    // The preset path of the slot's live channel.
    juce::String getLivePresetPath(int slot);
    void setPresetPath(int slot, int channel, const juce::String& path);
    float getValue(int slot, int channel, int index);
    void setValue(int slot, int channel, int index, float value);
    float getLiveValue(int index);
    Values getLiveValues();

private:
    // Holds the slot lock; stores what was posted on entry and on exit.
    class ScopedSlotLock
    {
    public:
        explicit ScopedSlotLock(ProgramBank& bank);
        ~ScopedSlotLock();

    private:
        ProgramBank& bank_;
        JUCE_DECLARE_NON_COPYABLE(ScopedSlotLock)
    };

    void storePostedChanges();
    float slotValueForChange(int index, float receivedValue) const;
    void assignLiveChannelToParameters(Locked& locked);

    Slots& slots_;
    std::atomic<int>& currentProgram_;
    const Parameters& parameters_;
    EffectModuleLink& module_;
    ProcessingSuspension& suspension_;
    EditorSharedState& editor_;

    // Recursive: a bulk change takes it in steps that nest. Never taken by processBlock nor by
    // parameter notifications.
    juce::CriticalSection lock_;
    // Posted changes: the latest value each parameter received, and which wait to be stored.
    std::array<std::atomic<float>, HostParameterTable::size> postedValues_{};
    std::atomic<std::uint32_t> postedMask_{0};

    JUCE_DECLARE_NON_COPYABLE(ProgramBank)
};

template <typename Function>
auto ProgramBank::withLock(Function&& function)
{
    const ScopedSlotLock lock(*this);
    Locked locked(*this);
    return function(locked);
}

template <typename Assign>
void ProgramBank::runParameterChange(Assign&& assign)
{
    const ProcessingSuspension::Scope suspended(suspension_);
    withLock(
        [this, &assign](Locked& locked)
        {
            module_.markUnsynced();
            assign(locked);
            storePostedChanges();
            module_.resyncIfPrepared();
        });
}

template <typename Edit>
void ProgramBank::runBulkChange(Edit&& edit)
{
    runParameterChange(
        [this, &edit](Locked& locked)
        {
            edit(locked);
            assignLiveChannelToParameters(locked);
        });
    editor_.requestFullRefresh();
}
