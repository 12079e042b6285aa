#include "WaitFor.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace testwait
{
namespace
{
bool onRunningMessageThread()
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->isThisTheMessageThread() && !messages->hasStopMessageBeenSent();
}

// One message posted now has run: everything posted before it has run too (the queue is worked
// through in order).
bool runOneRoundOfMessages()
{
    auto ran = std::make_shared<std::atomic<bool>>(false);
    if (!juce::MessageManager::callAsync([ran] { *ran = true; }))
        return false;
    return waitFor([&] { return ran->load(); });
}

class OneShot : public juce::Timer
{
public:
    void timerCallback() override
    {
        stopTimer();
        fired = true;
    }
    bool fired = false;
};
} // namespace

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const bool pumping = onRunningMessageThread();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        if (pumping)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        else
            juce::Thread::sleep(20);
    }
    return true;
}

bool runMessagesPostedSoFar()
{
    if (!onRunningMessageThread())
        return false;
    // A message may post another (a modal window's end, then its deletion): a few rounds.
    for (int round = 0; round < 3; ++round)
        if (!runOneRoundOfMessages())
            return false;
    return true;
}

bool runTimersAndMessagesOfTheNext(int intervalMs)
{
    if (!onRunningMessageThread())
        return false;
    OneShot timer;
    timer.startTimer(intervalMs);
    return waitFor([&] { return timer.fired; }) && runMessagesPostedSoFar();
}
} // namespace testwait
