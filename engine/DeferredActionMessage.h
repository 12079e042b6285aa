#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

// An action message that any thread may ask for and the message thread sends. Asking only counts
// the request in an atomic, so that a real-time thread never allocates or takes a lock for it
// (sending goes through the broadcaster's lock and allocates the message). A timer on the message
// thread sends one message per request through the broadcaster, whose listeners receive it on
// the message thread as they always do.
//
// The timer runs only where there is a message manager to deliver action messages at all.
// Destroy it on the message thread (as hosts destroy plug-ins), where its timer cannot be in the
// middle of a delivery.
class DeferredActionMessage : private juce::Timer
{
public:
    DeferredActionMessage(juce::ActionBroadcaster& broadcaster, const char* message);
    ~DeferredActionMessage() override;

    // Any thread; wait-free.
    void post() noexcept;

    // Message thread: sends every message posted so far.
    void deliverPending();

private:
    void timerCallback() override;

    static constexpr int deliveryIntervalMs = 50;

    juce::ActionBroadcaster& broadcaster_;
    const char* const message_;
    std::atomic<int> pending_{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeferredActionMessage)
};
