#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Zemvia::Fondrel
{
// The standalone window's content: the plug-in's editor, with a notice strip above it while
// the audio input is muted against feedback. It takes the editor's size, plus the strip.
class StandaloneContent : public juce::Component,
                          private juce::ComponentListener,
                          private juce::Value::Listener
{
public:
    StandaloneContent(juce::AudioProcessor& processor, const juce::Value& muteInput, bool feedbackPossible,
                      std::function<void()> openSettings);
    ~StandaloneContent() override;

    bool isEditorResizable() const;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    static constexpr int noticeHeight = 30;

    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;
    void valueChanged(juce::Value&) override;
    void fitToEditor();
    int noticeSpace() const { return showingNotice ? noticeHeight : 0; }

    juce::AudioProcessor& processor;
    juce::Value muteInputValue;
    juce::Label notice;
    juce::TextButton settingsButton, unmuteButton;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool feedbackPossible;
    bool showingNotice = false;
    bool insideLayout = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StandaloneContent)
};
} // namespace Zemvia::Fondrel
