// The standalone app: the framework's application shell around our own window, so that the
// audio settings are the kit's device selector.
#include "plugin/standalone/StandaloneSettingsFile.h"
#include "plugin/standalone/StandaloneSignals.h"
#include "plugin/standalone/StandaloneWindow.h"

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
        auto opened = StandaloneSettingsFile::open(StandaloneSettingsFile::options(getApplicationName()));
        if (opened.notice.isNotEmpty())
            std::cerr << opened.notice << std::endl;
        settings = std::move(opened.settings);

        window = std::make_unique<StandaloneWindow>(getApplicationName(), settings.get());
        window->setVisible(true);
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
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<StandaloneWindow> window;
};
} // namespace Zemvia::Fondrel

START_JUCE_APPLICATION(Zemvia::Fondrel::StandaloneApp)
