/*
 * Keeps the twelve programs' A/B values in step with the framework parameters and the effect
 * module. Parameter changes reach the slots in two stages: post() records them without a lock, and
 * storePostedChanges() writes them into the live channel of the current program when the slot lock
 * is entered or left, and before the live program or channel changes. Every slot read and write
 * goes through withLock, so it sees what was posted before it. Bulk changes suspend processing,
 * edit the slots, push the live channel to the parameters and resynchronise the module.
 */
#include "ProgramBank.h"

#include <cmath>

ProgramBank::ProgramBank(Slots& slots, std::atomic<int>& currentProgram, const Parameters& parameters,
                         EffectModuleLink& module, ProcessingSuspension& suspension,
                         EditorSharedState& editor)
    : slots_(slots)
    , currentProgram_(currentProgram)
    , parameters_(parameters)
    , module_(module)
    , suspension_(suspension)
    , editor_(editor)
{
}

//==============================================================================
ProgramBank::ScopedSlotLock::ScopedSlotLock(ProgramBank& bank)
    : bank_(bank)
{
    bank_.lock_.enter();
    // Stored right after entering, so any read under the lock already includes every change posted
    // before it.
    bank_.storePostedChanges();
}

ProgramBank::ScopedSlotLock::~ScopedSlotLock()
{
    // Stored again before releasing, so changes posted while the lock was held are not left
    // waiting for the next holder.
    bank_.storePostedChanges();
    bank_.lock_.exit();
}

void ProgramBank::Locked::makeProgramCurrent(int index)
{
    // Stored before the switch, because storePostedChanges writes into whatever program is current
    // at the moment it runs.
    bank_.storePostedChanges();
    bank_.currentProgram_ = index;
}

void ProgramBank::Locked::makeChannelLive(int channel)
{
    bank_.storePostedChanges();
    // An out-of-range channel falls back to channel A.
    currentSlot().activeChannel = ProgramSlot::sanitiseChannel(channel);
}

void ProgramBank::Locked::setParametersQuietly()
{
    const auto& live = currentSlot().liveValues();
    for (int index = 0; index < HostParameterTable::size; ++index)
        bank_.parameters_[static_cast<size_t>(index)]->setValue(live[static_cast<size_t>(index)]);
}

//==============================================================================
// Posted changes.

void ProgramBank::post(int index, float value)
{
    // The value is stored before its bit is set, so a store that sees the bit reads this value or
    // a later one; the index must be valid and below 32, since one bit of the mask stands for it.
    postedValues_[static_cast<size_t>(index)].store(value);
    postedMask_.fetch_or(1u << index);
}

void ProgramBank::storePostedChanges()
{
    // Taking and clearing the bits in one step means a post arriving just after sets its bit again
    // and is stored next time.
    const auto mask = postedMask_.exchange(0);
    if (mask == 0)
        return;

    auto& live = slots_[static_cast<size_t>(currentProgram_.load())].liveValues();
    for (int index = 0; index < HostParameterTable::size; ++index)
        if ((mask & (1u << index)) != 0)
            live[static_cast<size_t>(index)] =
                slotValueForChange(index, postedValues_[static_cast<size_t>(index)].load());
}

float ProgramBank::slotValueForChange(int index, float receivedValue) const
{
    auto* parameter = parameters_[static_cast<size_t>(index)];
    const float current = parameter->getValue();
    const bool isSwitch = HostParameterTable::isSwitch(index);

    // When the parameter has moved on since this value arrived, the later value wins: it is
    // what the parameter and the module hold now.
    bool stillCurrent = false;
    // A float counts as still current when quantising it the way the parameter does gives the
    // present value: a received 0.5 on a parameter now at 0.7 yields 0.7. A switch only compares
    // sides of 0.5: 0.6 received while it stands at 0.9 is kept.
    if (std::isfinite(receivedValue))
    {
        if (isSwitch)
            stillCurrent = (receivedValue >= 0.5f) == (current >= 0.5f);
        else
            stillCurrent = parameter->convertTo0to1(parameter->convertFrom0to1(receivedValue)) == current;
    }

    float value = stillCurrent ? receivedValue : current;
    // Reached only when neither the received nor the present value is finite.
    if (!std::isfinite(value))
        value = module_.lastValue(index);

    // Switches are stored as exactly 0 or 1, so 0.6 becomes 1; every other value is clamped to
    // 0..1.
    if (isSwitch)
        return value >= 0.5f ? 1.0f : 0.0f;

    return juce::jlimit(0.0f, 1.0f, value);
}

//==============================================================================
// Bulk changes.

void ProgramBank::assignLiveChannelToParameters(Locked& locked)
{
    // Each assignment comes back through the routing, which posts the same value again.
    const auto live = locked.currentSlot().liveValues();
    for (int index = 0; index < HostParameterTable::size; ++index)
        parameters_[static_cast<size_t>(index)]->setValueNotifyingHost(live[static_cast<size_t>(index)]);
}

void ProgramBank::initialise(const Values& initialValues, const juce::String& presetPath)
{
    withLock(
        [&](Locked& locked)
        {
            // Pending posts are dropped: they belong to the values being replaced.
            postedMask_ = 0;
            currentProgram_ = 0;
            for (auto& slot : slots_)
            {
                slot.activeChannel = 0;
                for (int channel = 0; channel < numChannels; ++channel)
                {
                    slot.presetPaths[static_cast<size_t>(channel)] = presetPath;
                    slot.values[static_cast<size_t>(channel)] = initialValues;
                }
            }
            // Every slot now shows program 0, channel A, both channels holding the same values and
            // path.
            locked.setParametersQuietly();
            // The module is given these values when it is first prepared.
            for (int index = 0; index < HostParameterTable::size; ++index)
                module_.remember(index);
        });
}

void ProgramBank::selectProgram(int index)
{
    // An out-of-range program is ignored; nothing is suspended.
    if (isValidProgram(index))
        runBulkChange([index](Locked& locked) { locked.makeProgramCurrent(index); });
}

void ProgramBank::selectChannel(int channel)
{
    if (isValidChannel(channel))
        runBulkChange([channel](Locked& locked) { locked.makeChannelLive(channel); });
}

void ProgramBank::copyChannel(int sourceChannel, int destinationChannel)
{
    if (!isValidChannel(sourceChannel) || !isValidChannel(destinationChannel) ||
        sourceChannel == destinationChannel)
        return;

    // The copy happens under the lock, but selectChannel runs after it is released, since a bulk
    // change begins a suspension and that must never happen while the slot lock is held.
    const bool destinationIsLive = withLock(
        [&](Locked& locked)
        {
            auto& slot = locked.currentSlot();
            slot.values[static_cast<size_t>(destinationChannel)] =
                slot.values[static_cast<size_t>(sourceChannel)];
            return slot.activeChannel == destinationChannel;
        });

    // Copying onto the live channel changes what plays: the parameters follow.
    if (destinationIsLive)
        selectChannel(destinationChannel);
    else
        editor_.presetListNeedsUpdate_ = true;
}

void ProgramBank::resyncModuleIfPrepared()
{
    // Under the lock so no bulk change's slot edits interleave with the resync.
    withLock([this](Locked&) { module_.resyncIfPrepared(); });
}

//==============================================================================
// Guarded access.

ProgramSlot ProgramBank::getSlot(int slot)
{
    // Out of range gives a default slot: channel A, empty paths, all values 0.
    if (!isValidProgram(slot))
        return {};
    return withLock([slot](Locked& locked) { return locked.slot(slot); });
}

int ProgramBank::getActiveChannel(int slot)
{
    if (!isValidProgram(slot))
        return 0;
    return withLock([slot](Locked& locked) { return locked.slot(slot).activeChannel; });
}

juce::String ProgramBank::getPresetPath(int slot, int channel)
{
    if (!isValidProgram(slot) || !isValidChannel(channel))
        return {};
    return withLock([=](Locked& locked)
                    { return locked.slot(slot).presetPaths[static_cast<size_t>(channel)]; });
}

void ProgramBank::setPresetPath(int slot, int channel, const juce::String& path)
{
    if (!isValidProgram(slot) || !isValidChannel(channel))
        return;
    withLock([&](Locked& locked) { locked.slot(slot).presetPaths[static_cast<size_t>(channel)] = path; });
}

float ProgramBank::getValue(int slot, int channel, int index)
{
    if (!isValidProgram(slot) || !isValidChannel(channel) || !isValidParameter(index))
        return 0.0f;
    return withLock(
        [=](Locked& locked)
        { return locked.slot(slot).values[static_cast<size_t>(channel)][static_cast<size_t>(index)]; });
}

void ProgramBank::setValue(int slot, int channel, int index, float value)
{
    if (!isValidProgram(slot) || !isValidChannel(channel) || !isValidParameter(index) ||
        !std::isfinite(value))
        return;

    // Non-finite values were rejected above; 0.5 on a switch stores 1, and 1.3 on any other
    // parameter stores 1.
    const float stored =
        HostParameterTable::isSwitch(index) ? (value >= 0.5f ? 1.0f : 0.0f) : juce::jlimit(0.0f, 1.0f, value);
    withLock(
        [=](Locked& locked)
        { locked.slot(slot).values[static_cast<size_t>(channel)][static_cast<size_t>(index)] = stored; });
}

float ProgramBank::getLiveValue(int index)
{
    if (!isValidParameter(index))
        return 0.0f;
    return withLock([index](Locked& locked)
                    { return locked.currentSlot().liveValues()[static_cast<size_t>(index)]; });
}

juce::String ProgramBank::getLivePresetPath(int slot)
{
    if (!isValidProgram(slot))
        return {};
    return withLock(
        [slot](Locked& locked)
        {
            const auto& programSlot = locked.slot(slot);
            // Sanitised, so an active channel outside 0..1 reads channel A's path.
            return programSlot
                .presetPaths[static_cast<size_t>(ProgramSlot::sanitiseChannel(programSlot.activeChannel))];
        });
}

ProgramBank::Values ProgramBank::getLiveValues()
{
    // Returns a copy, which stays valid after the lock is released.
    return withLock([](Locked& locked) { return locked.currentSlot().liveValues(); });
}
