#pragma once

#include "plugin/standalone/StandaloneHolder.h"

#include <memory>

namespace Zemvia::Fondrel
{
// The standalone app's main window: the framework's holder plays the plug-in through the
// machine's devices; the window shows its editor and an options menu whose audio settings are
// the kit's device selector.
class StandaloneWindow : public juce::DocumentWindow
{
public:
    // settingsNotice: what the window tells about the settings file until the user dismisses it.
    StandaloneWindow(const juce::String& title, juce::PropertySet* settings,
                     const juce::Value& settingsNotice = juce::Value());
    ~StandaloneWindow() override;

    void closeButtonPressed() override;
    void resized() override;

    juce::StandalonePluginHolder& getHolder() noexcept { return *holder; }

private:
    enum MenuItem
    {
        audioSettingsItem = 1,
        saveStateItem,
        loadStateItem,
        resetItem
    };

    void showOptionsMenu();
    void handleMenuResult(int result);
    void showAudioSettings();
    void askUserToLoadState();
    void loadState(const juce::File& file);
    void resetToDefaultState();
    void updateContent();
    void placeWindow();

    std::unique_ptr<juce::StandalonePluginHolder> holder;
    juce::TextButton optionsButton;
    std::unique_ptr<juce::FileChooser> stateChooser;
    juce::Value settingsNotice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StandaloneWindow)
};
} // namespace Zemvia::Fondrel
