#pragma once

#include "processor/FondrelCavindelAudioProcessor.h"
#include "ui/editor/EditorSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Zemvia::Fondrel::Panel
{
template <typename Processor, typename Editor>
class Top;
}

// A stand-in for the plug-in's editor, with what the panels ask of an editor: its processor, its
// scale, its size and settings, and its top bar. The panels under test are built for this type.
class PanelTestEditor : public juce::Component, public Zemvia::EditorSettings
{
public:
    using TopBar = Zemvia::Fondrel::Panel::Top<FondrelCavindelAudioProcessor, PanelTestEditor>;

    explicit PanelTestEditor(FondrelCavindelAudioProcessor& processor)
        : audioProcessor_(processor)
    {
        setSize(530, 650);
    }

    ~PanelTestEditor() override;

    float getGuiScale() const { return audioProcessor_.guiScale_; }

    FondrelCavindelAudioProcessor& audioProcessor_;
    // Set by the tests that need one; deleted with the editor.
    std::unique_ptr<TopBar> topPanel_;
};

#include "ui/panels/PanelTop.h"

inline PanelTestEditor::~PanelTestEditor() = default;
