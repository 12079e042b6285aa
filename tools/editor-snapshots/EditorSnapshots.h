#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pictures of the editor and of its About box, painted into images as a user would see them.
class EditorSnapshots
{
public:
    struct EditorView
    {
        const char* fileName;
        float scale;
        bool settingsPanelShown;
        bool syncOn;
    };

    // The views the README and reviewers look at.
    static const std::vector<EditorView>& standardViews();

    // A fresh processor and editor in the given view, painted whole.
    static juce::Image paintEditor(const EditorView& view);
    // The About box's content on its window's black background, at the given scale.
    static juce::Image paintAboutBox(float scale);

    // Writes every standard view and the About box at scale 1 and 2 into folder; false with a
    // message on the error stream when a file cannot be written.
    static bool writeAll(const juce::File& folder);

private:
    // The framework's default title bar, fitted before the About box removes it.
    static constexpr int titleBarRows = 26;
};
