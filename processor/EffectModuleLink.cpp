/*
 * Sits between the host parameters and the Cavindel module: each value passes through valueFor, is
 * recorded in lastValues_ and then handed to the module. push and update pass a change on only
 * while the shared synced flag is set. resync rebuilds the module from every parameter and then
 * sets that flag.
 */
#include "EffectModuleLink.h"

#include <cmath>

EffectModuleLink::EffectModuleLink(Cavindel& module, const Parameters& parameters, std::atomic<bool>& synced,
                                   std::atomic<bool>& prepared, std::atomic<float>& tempoBpm)
    : module_(module)
    , parameters_(parameters)
    , synced_(synced)
    , prepared_(prepared)
    , tempoBpm_(tempoBpm)
{
}

float EffectModuleLink::valueFor(int index) const
{
    float value = parameters_[static_cast<size_t>(index)]->getValue();
    // A value that is not finite falls back to the last one handed over, so the module never gets
    // it.
    if (!std::isfinite(value))
        value = lastValue(index);

    // A switch is on from 0.5, the framework's own threshold for showing it; the module gets
    // exactly 0 or 1 so that it cannot decide differently.
    if (HostParameterTable::isSwitch(index))
        return value >= 0.5f ? 1.0f : 0.0f;

    // For example, 1.3 becomes 1 and -0.2 becomes 0.
    return juce::jlimit(0.0f, 1.0f, value);
}

void EffectModuleLink::remember(int index)
{
    lastValues_[static_cast<size_t>(index)] = valueFor(index);
}

void EffectModuleLink::push(int index)
{
    const float value = valueFor(index);
    lastValues_[static_cast<size_t>(index)] = value;
    module_.setParameter(index, value);
    if (synced_)
        module_.updateParameter(index);
}

void EffectModuleLink::update(int index)
{
    if (synced_ && index >= 0 && index < HostParameterTable::size)
        module_.updateParameter(index);
}

void EffectModuleLink::resync()
{
    module_.reset();
    module_.setTempo(tempoBpm_.load());
    for (int index = 0; index < HostParameterTable::size; ++index)
    {
        const float value = valueFor(index);
        lastValues_[static_cast<size_t>(index)] = value;
        module_.setParameter(index, value);
    }
    // synced_ is set last, so push calls updateParameter only once the module holds every value.
    module_.snapToParameters();
    synced_ = true;
}

void EffectModuleLink::resyncIfPrepared()
{
    if (prepared_)
        resync();
}
