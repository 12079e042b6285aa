#pragma once

#include <functional>

// Waiting in tests: for a state, never for a time.
//
// On the thread of a running message manager the waits below run the message loop, so that
// what they wait for can happen (windows paint, menus close, messages arrive); on any other
// thread, or in a program without one, they sleep between looks.
namespace testwait
{
// How long a test waits for something that should happen at once on an idle machine: long
// enough for a machine whose every core is busy with other work.
constexpr int limitMs = 10000;

// Looks at condition until it holds, for at most timeoutMs; whether it held.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = limitMs);

// Runs every message posted to the message loop before this call (and the messages those post
// in turn, up to a few rounds): afterwards, nothing that was already on its way is still
// pending. Only on the message thread; false when that took longer than limitMs.
bool runMessagesPostedSoFar();

// Waits until a timer of the given interval, started now, has fired, and then for the messages
// posted so far: every timer of that interval or a shorter one that was running before this
// call has fired at least once since (the framework calls due timers in the order they fall
// due). The positive event after which something a timer might do has had its chance.
bool runTimersAndMessagesOfTheNext(int intervalMs);
} // namespace testwait
