/*
 * Counts requests from any thread in an atomic and lets a message-thread timer drain the count,
 * sending one broadcaster message per request.
 */
#include "DeferredActionMessage.h"

DeferredActionMessage::DeferredActionMessage(juce::ActionBroadcaster& broadcaster, const char* message)
    : broadcaster_(broadcaster)
    , message_(message)
{
    static_assert(std::atomic<int>::is_always_lock_free);
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer(deliveryIntervalMs);
}

DeferredActionMessage::~DeferredActionMessage()
{
    stopTimer();
}

void DeferredActionMessage::post() noexcept
{
    pending_.fetch_add(1, std::memory_order_relaxed);
}

void DeferredActionMessage::deliverPending()
{
    // Exchanging with zero takes every request posted so far at once, so a post made during this
    // loop waits for the next delivery rather than being lost.
    for (int count = pending_.exchange(0, std::memory_order_relaxed); count > 0; --count)
        broadcaster_.sendActionMessage(message_);
}

void DeferredActionMessage::timerCallback()
{
    deliverPending();
}
