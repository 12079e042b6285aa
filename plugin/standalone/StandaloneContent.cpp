#include "plugin/standalone/StandaloneContent.h"

#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia::Fondrel
{
namespace
{
constexpr int noticeMargin = 4;
constexpr int settingsButtonWidth = 80;
constexpr int unmuteButtonWidth = 70;
} // namespace

StandaloneContent::StandaloneContent(juce::AudioProcessor& audioProcessor, const juce::Value& muteInput,
                                     bool feedback, std::function<void()> openSettings)
    : processor(audioProcessor)
    , notice({}, TRANS("The input is muted, so that microphones near the speakers cannot feed back."))
    , settingsButton(TRANS("Settings..."))
    , unmuteButton(TRANS("Unmute"))
    , editor(processor.hasEditor() ? processor.createEditorIfNeeded()
                                   : new juce::GenericAudioProcessorEditor(processor))
    , feedbackPossible(feedback)
{
    muteInputValue.referTo(muteInput);
    notice.setColour(juce::Label::textColourId, juce::Colours::black);
    settingsButton.onClick = std::move(openSettings);
    unmuteButton.onClick = [this] { muteInputValue = false; };
    addChildComponent(notice);
    addChildComponent(settingsButton);
    addChildComponent(unmuteButton);

    if (editor != nullptr)
    {
        addAndMakeVisible(*editor);
        editor->addComponentListener(this);
    }
    if (feedbackPossible)
        muteInputValue.addListener(this);
    valueChanged(muteInputValue);
}

StandaloneContent::~StandaloneContent()
{
    muteInputValue.removeListener(this);
    if (editor != nullptr)
    {
        editor->removeComponentListener(this);
        processor.editorBeingDeleted(editor.get());
        editor.reset();
    }
}

bool StandaloneContent::isEditorResizable() const
{
    return editor != nullptr && editor->isResizable();
}

void StandaloneContent::paint(juce::Graphics& g)
{
    if (showingNotice)
    {
        g.setColour(paletteOrange);
        g.fillRect(getLocalBounds().removeFromTop(noticeHeight));
    }
}

void StandaloneContent::resized()
{
    const juce::ScopedValueSetter<bool> layingOut(insideLayout, true);
    auto r = getLocalBounds();

    auto strip = r.removeFromTop(noticeSpace()).reduced(noticeMargin);
    settingsButton.setBounds(strip.removeFromRight(settingsButtonWidth));
    strip.removeFromRight(noticeMargin);
    unmuteButton.setBounds(strip.removeFromRight(unmuteButtonWidth));
    notice.setBounds(strip);

    if (editor == nullptr)
        return;
    if (editor->isResizable())
        editor->setBoundsConstrained(r);
    else
        editor->setTopLeftPosition(r.getTopLeft());
}

void StandaloneContent::componentMovedOrResized(juce::Component&, bool, bool wasResized)
{
    if (wasResized && !insideLayout)
        fitToEditor();
}

void StandaloneContent::valueChanged(juce::Value&)
{
    showingNotice = feedbackPossible && static_cast<bool>(muteInputValue.getValue());
    for (auto* c : {static_cast<juce::Component*>(&notice), static_cast<juce::Component*>(&settingsButton),
                    static_cast<juce::Component*>(&unmuteButton)})
        c->setVisible(showingNotice);
    fitToEditor();
}

void StandaloneContent::fitToEditor()
{
    if (editor != nullptr)
        setSize(editor->getWidth(), editor->getHeight() + noticeSpace());
    resized();
    repaint();
}
} // namespace Zemvia::Fondrel
