#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace juce
{
// The framework's own step of its message loop (defined in juce_events, used by
// MessageManager::runDispatchLoopUntil): runs what is ready on the message thread, and with
// true returns false at once when nothing is.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

// Closes an editor opened through the framework's VST3 or LV2 hosting on Linux.
//
// The framework embeds the plug-in's window in an XEmbedComponent. Each time that window is
// moved or resized, the component posts itself a callback holding a bare pointer to its inner
// state; deleted before that callback has run, the component leaves the callback to use freed
// memory, and the test program dies in the next message loop (seen under load, when X events
// arrive late). Events that arrive after the deletion no longer reach the component, so running
// everything the message thread has waiting, right before the deletion, makes it safe.
inline void closeHostedEditor(std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    if (editor == nullptr)
        return;
    // Bounded, so that a plug-in that keeps its window busy cannot hold the test here forever.
    for (int round = 0; round < 10000 && juce::dispatchNextMessageOnSystemQueue(true); ++round)
    {
    }
    editor.reset();
}
