#pragma once

#include "plugin/standalone/ScreenBoundConstrainer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Zemvia::Fondrel
{
// The standalone window's content: the plug-in's editor, with a notice strip above it while
// the audio input is muted against feedback, and one above that while the settings file was not
// read, until the user dismisses it. It takes the editor's size, plus the strips, and
// keeps the window on the screen: the editor grows only as far as the screen leaves room for
// the window, and a window that a new size would push off the screen moves back onto it.
class StandaloneContent : public juce::Component,
                          private juce::ComponentListener,
                          private juce::Value::Listener
{
public:
    // settingsNotice: text for the user about the settings file, shown while not empty; the
    // strip's button empties it.
    StandaloneContent(juce::AudioProcessor& processor, const juce::Value& muteInput, bool feedbackPossible,
                      std::function<void()> openSettings, const juce::Value& settingsNotice = juce::Value());
    ~StandaloneContent() override;

    bool isEditorResizable() const;
    // Takes the editor's size (plus the strip), with the window that holds this content on the
    // screen: at the editor's size when that fits, the editor made smaller otherwise.
    void fitToEditor();

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    static constexpr int noticeHeight = 30;
    // Room for two lines: the notice names the file and where it was kept.
    static constexpr int settingsNoticeHeight = 44;

    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;
    void valueChanged(juce::Value&) override;
    void keepOnScreen();
    // Where on the screen this content may lie: the display's usable area, less the window's
    // frame around the content. Nothing while the content is not on the screen.
    juce::Rectangle<int> areaOnScreen() const;
    juce::Point<int> editorRoomOnScreen() const;
    int noticeSpace() const;
    bool showingSettingsNotice() const;

    juce::AudioProcessor& processor;
    juce::Value muteInputValue;
    // The strip's buttons are drawn in a look of their own: the editor's look, the default while
    // it is open, draws buttons as grey text alone, which on the orange strip reads as disabled.
    juce::LookAndFeel_V4 noticeLook;
    juce::Label notice;
    juce::TextButton settingsButton, unmuteButton;
    juce::Value settingsNoticeValue;
    juce::Label settingsNotice;
    juce::TextButton dismissButton;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<ScreenBoundConstrainer> screenBound;
    bool feedbackPossible;
    bool showingNotice = false;
    bool insideLayout = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StandaloneContent)
};
} // namespace Zemvia::Fondrel
