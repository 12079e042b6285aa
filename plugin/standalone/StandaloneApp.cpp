// The standalone app: the framework's application shell around our own window, so that the
// audio settings are the kit's device selector.
#include "plugin/standalone/StandaloneSettingsFile.h"
#include "plugin/standalone/StandaloneSettingsStore.h"
#include "plugin/standalone/StandaloneSignals.h"
#include "plugin/standalone/StandaloneWindow.h"
#include "ui/editor/SettingsFailureNotice.h"

#include <iostream>

namespace Zemvia::Fondrel
{
class StandaloneApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String&) override
    {
        // A desktop's logout or a terminal's Ctrl+C quits as the close button does.
        signals = std::make_unique<StandaloneSignals>([this] { systemRequestedQuit(); });

        // Read before the window opens: the framework's player reads its devices and state from
        // it as it starts.
        settings = std::make_unique<StandaloneSettingsStore>(
            StandaloneSettingsFile::defaultFile(getApplicationName()));
        if (const auto notice = settings->notice().toString(); notice.isNotEmpty())
            std::cerr << notice << std::endl;

        window = std::make_unique<StandaloneWindow>(getApplicationName(), settings.get(), settings->notice());
        window->setVisible(true);
        Zemvia::SettingsFailureNotice::shared().report(settings->checkCanSave());
    }

    void shutdown() override
    {
        window.reset();
        if (settings != nullptr)
            settings->saveIfNeeded();
        signals.reset();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->getHolder().savePluginState();

        // Dialogs still open are closed first; quitting is tried again once they are gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay(100,
                                        []
                                        {
                                            if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                app->systemRequestedQuit();
                                        });
        else
            quit();
    }

private:
    std::unique_ptr<StandaloneSignals> signals;
    std::unique_ptr<StandaloneSettingsStore> settings;
    std::unique_ptr<StandaloneWindow> window;
};
} // namespace Zemvia::Fondrel

START_JUCE_APPLICATION(Zemvia::Fondrel::StandaloneApp)
