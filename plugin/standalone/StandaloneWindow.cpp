/*
 * Builds the standalone app's main window around a juce::StandalonePluginHolder, which owns the
 * plug-in, the settings and the audio devices. The window wraps the editor in a StandaloneContent,
 * restores its position from the settings, and puts an Options button in the title bar. That
 * button's asynchronous menu leads to audio settings, saving or loading a state, and a reset. Each
 * step that replaces the processor or its state first clears the content component and then
 * rebuilds it through updateContent, so the editor is never shown over a processor being replaced.
 * On destruction the window position goes into the settings before the holder stops and is
 * destroyed.
 */
#include "plugin/standalone/StandaloneWindow.h"

#include "plugin/standalone/PluginStateFile.h"
#include "plugin/standalone/StandaloneContent.h"
#include "plugin/standalone/StandaloneSettings.h"
#include "plugin/standalone/StandaloneTexts.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/MenuCloseRepaint.h"

#include <iostream>

namespace Zemvia::Fondrel
{
namespace
{
// Width handed to StandaloneSettings::showDialog for the audio settings dialog.
constexpr int settingsWidth = 520;
constexpr int optionsButtonWidth = 60;
const juce::String windowXKey = "windowX";
const juce::String windowYKey = "windowY";
// The settings key the plug-in state is kept under; resetToDefaultState removes it so the stored
// state is dropped.
const juce::String pluginStateKey = "filterState";

// Channel count of the processor's first input or output bus in its default layout, or 0 when
// there is no such bus.
int mainBusChannels(juce::AudioProcessor& processor, bool input)
{
    auto* bus = processor.getBus(input, 0);
    return bus != nullptr ? juce::jmax(0, bus->getDefaultLayout().size()) : 0;
}

// The build's preferred channel configurations when the macro is defined, else an empty list;
// showAudioSettings widens the channel limits by the first entry the holder keeps.
juce::Array<juce::StandalonePluginHolder::PluginInOuts> preferredChannels()
{
#ifdef JucePlugin_PreferredChannelConfigurations
    juce::StandalonePluginHolder::PluginInOuts channels[] = {JucePlugin_PreferredChannelConfigurations};
    return juce::Array<juce::StandalonePluginHolder::PluginInOuts>(channels,
                                                                   juce::numElementsInArray(channels));
#else
    return {};
#endif
}
} // namespace

StandaloneWindow::StandaloneWindow(const juce::String& title, juce::PropertySet* settings,
                                   const juce::Value& notice)
    : juce::DocumentWindow(
          title,
          juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
          juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton)
    , holder(std::make_unique<juce::StandalonePluginHolder>(settings, false, juce::String(), nullptr,
                                                            preferredChannels(), false))
    , optionsButton(TRANS(StandaloneTexts::optionsButton))
{
    // With the second argument false the buttons sit on the right, leaving the title bar's left
    // edge free for the Options button placed in resized.
    setTitleBarButtonsRequired(juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                               false);
    juce::Component::addAndMakeVisible(optionsButton);
    // Triggered on mouse-down, so the menu opens as the button is pressed.
    optionsButton.setTriggeredOnMouseDown(true);
    optionsButton.onClick = [this] { showOptionsMenu(); };
    // referTo shares one underlying value, so a change made through either Value is seen by the
    // other.
    settingsNotice.referTo(notice);

    // The content must exist before placeWindow, which fits the editor after moving the window.
    updateContent();
    placeWindow();
}

StandaloneWindow::~StandaloneWindow()
{
    // The position is stored first, while the holder and its settings still exist.
    if (auto* props = holder->settings.get())
    {
        props->setValue(windowXKey, getX());
        props->setValue(windowYKey, getY());
    }
    holder->stopPlaying();
    // The content, which holds the editor, goes before the holder and its processor.
    clearContentComponent();
    holder.reset();
}

void StandaloneWindow::updateContent()
{
    auto content = std::make_unique<StandaloneContent>(
        *holder->processor, holder->getMuteInputValue(), holder->getProcessorHasPotentialFeedbackLoop(),
        [this] { showAudioSettings(); }, settingsNotice);
    // Read before release: after setContentOwned the window owns the content, and shown stays only
    // as a reference for fitToEditor.
    const bool resizable = content->isEditorResizable();
    auto& shown = *content;
    // true makes the window follow the content's size from now on.
    setContentOwned(content.release(), true);
    // false gives a resizable border rather than a corner resizer.
    setResizable(resizable, false);
    shown.fitToEditor();
}

// Where the window was last time, kept on a screen that is there now; centred the first time.
void StandaloneWindow::placeWindow()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    auto bounds = getBounds();
    const auto* primary = displays.getPrimaryDisplay();
    // Centred on the primary display first; without one the current bounds stay.
    if (primary != nullptr)
        bounds.setCentre(primary->userArea.getCentre());

    if (auto* props = holder->settings.get(); props != nullptr && props->containsKey(windowXKey))
    {
        const auto saved =
            bounds.withPosition(props->getIntValue(windowXKey), props->getIntValue(windowYKey));
        // getDisplayForRect picks the nearest display even for a position off every screen, and
        // constrainedWithin pulls the window inside its user area: an 800-wide window saved at x
        // 3000 on a user area 0 to 1920 lands at x 1120.
        if (const auto* display = displays.getDisplayForRect(saved))
            bounds = saved.constrainedWithin(display->userArea);
    }
    setBounds(bounds);
    // A size stored on a larger screen shrinks to fit this one.
    if (auto* content = dynamic_cast<StandaloneContent*>(getContentComponent()))
        content->fitToEditor();
}

void StandaloneWindow::closeButtonPressed()
{
    // The plug-in state goes into the settings before the application is asked to quit.
    holder->savePluginState();
    juce::JUCEApplicationBase::quit();
}

void StandaloneWindow::resized()
{
    juce::DocumentWindow::resized();
    // Placed 8 px in from the title bar's left and 6 px down, 8 px shorter than the bar; jmax
    // keeps the height at 0 on a bar under 8 px.
    optionsButton.setBounds(8, 6, optionsButtonWidth, juce::jmax(0, getTitleBarHeight() - 8));
}

void StandaloneWindow::showOptionsMenu()
{
    juce::PopupMenu menu;
    menu.addItem(audioSettingsItem, TRANS(StandaloneTexts::audioSettingsItem));
    menu.addSeparator();
    menu.addItem(saveStateItem, TRANS(StandaloneTexts::saveStateItem));
    menu.addItem(loadStateItem, TRANS(StandaloneTexts::loadStateItem));
    menu.addSeparator();
    menu.addItem(resetItem, TRANS(StandaloneTexts::resetItem));

    // The callback holds a SafePointer, so a result that arrives after the window is gone is
    // dropped.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&optionsButton),
                       [safeThis = juce::Component::SafePointer<StandaloneWindow>(this)](int result)
                       {
                           if (safeThis != nullptr)
                               safeThis->handleMenuResult(result);
                       });
    Zemvia::MenuCloseRepaint::watchOpenMenu(optionsButton);
}

void StandaloneWindow::handleMenuResult(int result)
{
    switch (result)
    {
        case audioSettingsItem:
            showAudioSettings();
            break;
        case saveStateItem:
            holder->askUserToSaveState();
            break;
        case loadStateItem:
            askUserToLoadState();
            break;
        case resetItem:
            resetToDefaultState();
            break;
        // A dismissed menu gives 0, which, like any unknown id, does nothing.
        default:
            break;
    }
}

void StandaloneWindow::showAudioSettings()
{
    auto& processor = *holder->processor;
    int maxInputs = mainBusChannels(processor, true);
    int maxOutputs = mainBusChannels(processor, false);
    // The first preferred configuration can only raise the limits: a stereo default with a
    // preferred 1 in and 2 out still gives 2 inputs and 2 outputs.
    if (!holder->channelConfiguration.isEmpty())
    {
        const auto& preferred = holder->channelConfiguration.getReference(0);
        maxInputs = juce::jmax(maxInputs, static_cast<int>(preferred.numIns));
        maxOutputs = juce::jmax(maxOutputs, static_cast<int>(preferred.numOuts));
    }

    StandaloneSettings::showDialog(std::make_unique<StandaloneSettings>(
                                       holder->deviceManager, maxInputs, maxOutputs, processor.acceptsMidi(),
                                       processor.producesMidi(), holder->getMuteInputValue(),
                                       holder->getProcessorHasPotentialFeedbackLoop()),
                                   settingsWidth);
}

// As the framework's holder loads a state, and then a new editor: the state also holds the
// editor's size and whether the settings panel shows, which an open editor reads only once.
void StandaloneWindow::askUserToLoadState()
{
    // Kept in a member so the chooser lives while it runs asynchronously.
    stateChooser = std::make_unique<juce::FileChooser>(TRANS("Load a saved state"), holder->getLastFile(),
                                                       juce::StandalonePluginHolder::getFilePatterns({}));
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    stateChooser->launchAsync(
        flags,
        [safeThis = juce::Component::SafePointer<StandaloneWindow>(this)](const juce::FileChooser& chooser)
        {
            // An empty result means the user cancelled.
            if (safeThis == nullptr || chooser.getResult() == juce::File())
                return;
            auto& owner = *safeThis;
            owner.holder->setLastFile(chooser);
            owner.loadState(chooser.getResult());
        });
}

void StandaloneWindow::loadState(const juce::File& file)
{
    PluginStateFile state(file);
    // Only this product's processor can take the state; with another processor, or a file that was
    // not read, the editor stays as it is, but any problem is still reported below.
    if (auto* processor = dynamic_cast<FondrelCavindelAudioProcessor*>(holder->processor.get());
        processor != nullptr && state.wasRead())
    {
        // Order matters: no editor exists while restoreInto runs, and updateContent then builds
        // one that reads the restored values.
        clearContentComponent();
        state.restoreInto(*processor);
        updateContent();
    }
    // The problem is reported whether or not the state was restored.
    if (state.problem().isEmpty())
        return;
    // Also for a terminal the app was started from, as the settings file's notices are.
    std::cerr << state.problem() << std::endl;
    Dialogs::showOkBox(PluginStateFile::notLoadedTitle, state.problem(), this, {},
                       static_cast<int>(juce::MessageBoxIconType::WarningIcon));
}

void StandaloneWindow::resetToDefaultState()
{
    // Audio stops and the editor goes before the plug-in is deleted, and both come back only after
    // createPlugin, so neither refers to the plug-in while it is replaced.
    holder->stopPlaying();
    clearContentComponent();
    holder->deletePlugin();
    if (auto* props = holder->settings.get())
        props->removeValue(pluginStateKey);
    holder->createPlugin();
    updateContent();
    holder->startPlaying();
}
} // namespace Zemvia::Fondrel
