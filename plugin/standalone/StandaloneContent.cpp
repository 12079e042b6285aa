/*
 * Lays out the plug-in's editor below up to two notice strips and keeps the window that holds it
 * on the screen. Value listeners show or hide the strips, and each change ends in fitToEditor. It
 * first moves the window onto the display's usable area, then lets the editor shrink to the room
 * left, and only then sizes this content to the editor plus the strips. A component listener on
 * the editor sends the editor's own resizes down the same path, while insideLayout keeps resizes
 * made by this code's layout from re-entering it.
 */
#include "plugin/standalone/StandaloneContent.h"

#include "plugin/standalone/StandaloneTexts.h"
#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia::Fondrel
{
namespace
{
constexpr int noticeMargin = 4;
constexpr int settingsButtonWidth = 80;
constexpr int unmuteButtonWidth = 70;
constexpr int dismissButtonWidth = 70;
const juce::Colour noticeButtonColour{0xff202020};
// Yellow, apart from the orange of the muted input: settings were lost, not only paused.
const juce::Colour settingsNoticeColour = paletteYellow;
} // namespace

// A processor without an editor of its own gets a generic one for its parameters; the editor is
// owned here and handed back to the processor in the destructor.
StandaloneContent::StandaloneContent(juce::AudioProcessor& audioProcessor, const juce::Value& muteInput,
                                     bool feedback, std::function<void()> openSettings,
                                     const juce::Value& settingsNoticeText)
    : processor(audioProcessor)
    , notice({}, TRANS(StandaloneTexts::mutedNotice))
    , settingsButton(TRANS(StandaloneTexts::settingsButton))
    , unmuteButton(TRANS(StandaloneTexts::unmuteButton))
    , dismissButton(TRANS(StandaloneTexts::dismissButton))
    , editor(processor.hasEditor() ? processor.createEditorIfNeeded()
                                   : new juce::GenericAudioProcessorEditor(processor))
    , feedbackPossible(feedback)
{
    muteInputValue.referTo(muteInput);
    notice.setColour(juce::Label::textColourId, juce::Colours::black);
    noticeLook.setColour(juce::TextButton::buttonColourId, noticeButtonColour);
    noticeLook.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    noticeLook.setColour(juce::ComboBox::outlineColourId, noticeButtonColour);
    settingsButton.setLookAndFeel(&noticeLook);
    unmuteButton.setLookAndFeel(&noticeLook);
    settingsButton.onClick = std::move(openSettings);
    // Clearing the shared value unmutes the input; the change comes back through valueChanged,
    // which hides the strip.
    unmuteButton.onClick = [this] { muteInputValue = false; };
    addChildComponent(notice);
    addChildComponent(settingsButton);
    addChildComponent(unmuteButton);

    settingsNoticeValue.referTo(settingsNoticeText);
    settingsNotice.setColour(juce::Label::textColourId, juce::Colours::black);
    settingsNotice.setMinimumHorizontalScale(0.8f);
    dismissButton.setLookAndFeel(&noticeLook);
    // Emptying the shared text hides the settings strip through valueChanged, and every other
    // Value referring to it sees it emptied too.
    dismissButton.onClick = [this] { settingsNoticeValue = juce::String(); };
    addChildComponent(settingsNotice);
    addChildComponent(dismissButton);
    settingsNoticeValue.addListener(this);

    if (editor != nullptr)
    {
        addAndMakeVisible(*editor);
        editor->addComponentListener(this);
        // Only a resizable editor with a constrainer gets the screen-bound rules, built from a
        // copy of its own limits, which then replace its constrainer.
        if (auto* rules = editor->getConstrainer(); rules != nullptr && editor->isResizable())
        {
            screenBound =
                std::make_unique<ScreenBoundConstrainer>(*rules, [this] { return editorRoomOnScreen(); });
            editor->setConstrainer(screenBound.get());
        }
    }
    if (feedbackPossible)
        muteInputValue.addListener(this);
    // Called once directly so that both strips and the size match the values as they stand at
    // construction.
    valueChanged(muteInputValue);
}

StandaloneContent::~StandaloneContent()
{
    settingsButton.setLookAndFeel(nullptr);
    unmuteButton.setLookAndFeel(nullptr);
    dismissButton.setLookAndFeel(nullptr);
    settingsNoticeValue.removeListener(this);
    muteInputValue.removeListener(this);
    if (editor != nullptr)
    {
        editor->removeComponentListener(this);
        // The processor is told before the editor is destroyed, so it drops its pointer to it.
        processor.editorBeingDeleted(editor.get());
        editor.reset();
    }
}

bool StandaloneContent::isEditorResizable() const
{
    return editor != nullptr && editor->isResizable();
}

// Example: with both strips shown, 30 + 44 = 74 pixels sit above the editor.
int StandaloneContent::noticeSpace() const
{
    return (showingNotice ? noticeHeight : 0) + (showingSettingsNotice() ? settingsNoticeHeight : 0);
}

// The label's visibility, set in valueChanged from the text, is what says whether the settings
// strip shows.
bool StandaloneContent::showingSettingsNotice() const
{
    return settingsNotice.isVisible();
}

// The settings strip is painted above the mute strip, in the order resized lays them out.
void StandaloneContent::paint(juce::Graphics& g)
{
    auto r = getLocalBounds();
    if (showingSettingsNotice())
    {
        g.setColour(settingsNoticeColour);
        g.fillRect(r.removeFromTop(settingsNoticeHeight));
    }
    if (showingNotice)
    {
        g.setColour(paletteOrange);
        g.fillRect(r.removeFromTop(noticeHeight));
    }
}

void StandaloneContent::resized()
{
    // While set, componentMovedOrResized ignores the editor resizes made below, so they do not
    // call fitToEditor from inside the layout.
    const juce::ScopedValueSetter<bool> layingOut(insideLayout, true);
    auto r = getLocalBounds();

    // A hidden strip takes no height, so the editor then starts at the top.
    auto settingsStrip =
        r.removeFromTop(showingSettingsNotice() ? settingsNoticeHeight : 0).reduced(noticeMargin);
    // The button keeps the mute strip's button height, 30 - 2 x 4 = 22 pixels, centred in the
    // settings strip's 44 - 2 x 4 = 36 inner pixels.
    dismissButton.setBounds(settingsStrip.removeFromRight(dismissButtonWidth)
                                .withSizeKeepingCentre(dismissButtonWidth, noticeHeight - 2 * noticeMargin));
    settingsNotice.setBounds(settingsStrip);

    auto strip = r.removeFromTop(showingNotice ? noticeHeight : 0).reduced(noticeMargin);
    settingsButton.setBounds(strip.removeFromRight(settingsButtonWidth));
    strip.removeFromRight(noticeMargin);
    unmuteButton.setBounds(strip.removeFromRight(unmuteButtonWidth));
    notice.setBounds(strip);

    if (editor == nullptr)
        return;
    // A fixed-size editor keeps its own size and is only placed; a resizable one is clamped by its
    // constrainer to the space left.
    if (editor->isResizable())
        editor->setBoundsConstrained(r);
    else
        editor->setTopLeftPosition(r.getTopLeft());

    // Sized by something else than the editor (a window manager), to a size the editor cannot
    // take: the window goes back to the editor's size, never showing an empty strip beside it.
    if (editor->getBounds() != r)
        juce::MessageManager::callAsync(
            [safeThis = juce::Component::SafePointer<StandaloneContent>(this)]
            {
                // The call runs later, when this content may be gone; the safe pointer is null
                // then and nothing happens.
                if (safeThis != nullptr)
                    safeThis->fitToEditor();
            });
}

// Only resizes coming from the editor itself lead to fitToEditor; moves, and resizes made by this
// content's layout, are ignored.
void StandaloneContent::componentMovedOrResized(juce::Component&, bool, bool wasResized)
{
    if (wasResized && !insideLayout)
        fitToEditor();
}

void StandaloneContent::valueChanged(juce::Value&)
{
    // Both listeners land here, so each change recomputes both strips; the mute strip shows only
    // when feedback is possible and the input is muted.
    showingNotice = feedbackPossible && static_cast<bool>(muteInputValue.getValue());
    for (auto* c : {static_cast<juce::Component*>(&notice), static_cast<juce::Component*>(&settingsButton),
                    static_cast<juce::Component*>(&unmuteButton)})
        c->setVisible(showingNotice);

    const auto text = settingsNoticeValue.toString();
    settingsNotice.setText(text, juce::dontSendNotification);
    settingsNotice.setTooltip(text);
    settingsNotice.setVisible(text.isNotEmpty());
    dismissButton.setVisible(text.isNotEmpty());
    // The strips' heights count in this content's size, so any change to them re-fits the window.
    fitToEditor();
}

void StandaloneContent::fitToEditor()
{
    // The window is moved and the editor shrunk first, so setSize then uses the editor's final
    // size.
    keepOnScreen();
    if (editor != nullptr)
        setSize(editor->getWidth(), editor->getHeight() + noticeSpace());
    // setSize calls resized only when the size changes, but a strip shown or hidden needs a new
    // layout even at the same size.
    resized();
    repaint();
}

void StandaloneContent::keepOnScreen()
{
    const auto area = areaOnScreen();
    // Nothing is done without an editor, or while this content is in no window on a display.
    if (editor == nullptr || area.isEmpty())
        return;

    // Moved first, as far as needed and no further: the room the editor has depends on where
    // the window is.
    const juce::Rectangle<int> wanted(
        getScreenPosition(),
        getScreenPosition() + juce::Point<int>(editor->getWidth(), editor->getHeight() + noticeSpace()));
    // Example: a usable area whose right edge is 1920, content at x 1500 and a wanted width of
    // 600: the rectangle is moved to start at 1320, so the window shifts 180 pixels left.
    const auto shift = wanted.constrainedWithin(area).getPosition() - wanted.getPosition();
    // The window is moved, not this content; content with no parent window is left where it is.
    if (auto* window = getTopLevelComponent(); window != this && !shift.isOrigin())
        window->setTopLeftPosition(window->getPosition() + shift);

    const auto room = editorRoomOnScreen();
    // Shrinking happens only when the editor overruns its room: setBoundsConstrained on its own
    // bounds lets the screen-bound constrainer clamp it, with insideLayout set so this does not
    // re-enter fitToEditor.
    if (screenBound != nullptr && (editor->getWidth() > room.x || editor->getHeight() > room.y))
    {
        const juce::ScopedValueSetter<bool> layingOut(insideLayout, true);
        editor->setBoundsConstrained(editor->getBounds());
    }
}

juce::Rectangle<int> StandaloneContent::areaOnScreen() const
{
    auto* window = getTopLevelComponent();
    if (window == this || !window->isOnDesktop())
        return {};
    const auto* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForRect(window->getScreenBounds());
    if (display == nullptr)
        return {};

    // The frame as it is now: the window's edges beyond this content's.
    const auto frame = window->getScreenBounds();
    const auto inside = getScreenBounds();
    // Example: a frame with a 30-pixel title bar and 2-pixel borders trims 30 from the top and 2
    // from every other side of the user area, so the content lies where the whole frame stays on
    // the display.
    return display->userArea.withTrimmedLeft(inside.getX() - frame.getX())
        .withTrimmedTop(inside.getY() - frame.getY())
        .withTrimmedRight(frame.getRight() - inside.getRight())
        .withTrimmedBottom(frame.getBottom() - inside.getBottom());
}

juce::Point<int> StandaloneContent::editorRoomOnScreen() const
{
    const auto area = areaOnScreen();
    if (editor == nullptr || area.isEmpty())
        return {};
    // Measured from the editor's top-left, so the strips above it are already outside the room.
    // Example: area bottom-right (1920, 1050) and editor at (100, 200) give 1820 x 850.
    return area.getBottomRight() - editor->getScreenPosition();
}
} // namespace Zemvia::Fondrel
