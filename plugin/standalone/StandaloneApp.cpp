// The standalone app: the framework's application shell around our own window, so that the
// audio settings are the kit's device selector.
#include "plugin/standalone/StandaloneWindow.h"

namespace Zemvia::Fondrel
{
class StandaloneApp : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        // The same settings file as the framework's own standalone shell: devices and state
        // chosen before stay chosen.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#endif
        properties.setStorageParameters(options);
    }

    const juce::String getApplicationName() override
    {
        return JucePlugin_Name;
    }
    const juce::String getApplicationVersion() override
    {
        return JucePlugin_VersionString;
    }
    bool moreThanOneInstanceAllowed() override
    {
        return true;
    }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String&) override
    {
        window = std::make_unique<StandaloneWindow>(getApplicationName(), properties.getUserSettings());
        window->setVisible(true);
    }

    void shutdown() override
    {
        window.reset();
        properties.saveIfNeeded();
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
    juce::ApplicationProperties properties;
    std::unique_ptr<StandaloneWindow> window;
};
} // namespace Zemvia::Fondrel

START_JUCE_APPLICATION(Zemvia::Fondrel::StandaloneApp)
