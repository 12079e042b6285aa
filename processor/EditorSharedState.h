#pragma once

#include "processor/EditorScale.h"

#include <juce_core/juce_core.h>

#include <atomic>

// What the processor shares with its editor: two view settings the host state keeps, and three
// requests the editor's timer polls. The processor and its parts raise the requests from any
// thread; the editor takes each one with takeRequest, which reads and clears it in one step, so
// a request raised meanwhile is never lost.
class EditorSharedState
{
public:
    static constexpr const char* presetExtension = "zcvdp";

    // As the last editor showed it or the host state stored it; the editor limits it to the
    // sizes it offers when it uses it.
    EditorScale guiScale_;
    std::atomic<bool> settingsPanelVisible_{false};
    // Refresh the preset list's modified mark.
    std::atomic<bool> presetListNeedsUpdate_{false};
    // Re-read the fourteen parameter values into the controls.
    std::atomic<bool> controlsNeedUpdate_{false};
    // Show the current program's preset name and the copy direction of its live channel.
    std::atomic<bool> presetNameNeedsUpdate_{false};
    // Preset file extension without the dot.
    const juce::String presetFileExtension_{presetExtension};

    // After a program, channel or state change: everything the editor shows may differ.
    void requestFullRefresh()
    {
        controlsNeedUpdate_ = true;
        presetNameNeedsUpdate_ = true;
        presetListNeedsUpdate_ = true;
    }

    static bool takeRequest(std::atomic<bool>& request) { return request.exchange(false); }
};
