#pragma once

#include "XvfbDisplay.h"
#include "common/ScratchFolderRoots.h"
#include "common/WaitFor.h"

#include "processor/FondrelCavindelAudioProcessor.h"
#include "product/ProductFolders.h"
#include "ui/presets/PresetDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Shared by the preset list and preset menu tests: a user of their own (scratch HOME and folder
// roots), preset files written from a processor, and message boxes that the test answers.
namespace presettest
{
using Processor = FondrelCavindelAudioProcessor;

// Any component reaches the framework's desktop (through the default look-and-feel), which
// connects to the X server once per process: the test program's own, never whatever DISPLAY
// happens to name.
class PresetPanelTest : public ::testing::Test
{
public:
    static void SetUpTestSuite() { ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()); }
};

// Runs the message loop until done() or the tests' wait limit; returns done().
inline bool runMessagesUntil(const std::function<bool()>& done)
{
    return testwait::waitFor(done);
}

// The product's folders and HOME inside one scratch folder of this test.
class ScratchUser
{
public:
    ScratchUser()
    {
        if (const char* old = std::getenv("HOME"))
            previousHome_ = old;
        ::setenv("HOME", roots_.base().getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchUser()
    {
        if (previousHome_)
            ::setenv("HOME", previousHome_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

    juce::File presetFolder() const { return Zemvia::getUserPresetFolder(false); }
    const ScratchFolderRoots& roots() const { return roots_; }

private:
    ScratchFolderRoots roots_;
    std::optional<std::string> previousHome_;
};

// Writes the processor's current values as a preset file; edit may change the document first.
inline juce::File writePreset(Processor& processor, const juce::File& file,
                              const std::function<void(juce::XmlElement&)>& edit = {})
{
    auto document = processor.createPatchXml(true);
    if (edit)
        edit(document);
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE(file.replaceWithText(document.toString())) << file.getFullPathName();
    return file;
}

// The text of a Value element of a preset document.
inline juce::String valueText(const juce::XmlElement& document, const juce::String& property)
{
    for (auto* properties : document.getChildWithTagNameIterator("Properties"))
        for (auto* value : properties->getChildIterator())
            if (value->getStringAttribute("property") == property)
                return value->getAllSubText();
    return {};
}

inline void setValueText(juce::XmlElement& document, const juce::String& property, const juce::String& text)
{
    for (auto* properties : document.getChildWithTagNameIterator("Properties"))
        for (auto* value : properties->getChildIterator())
            if (value->getStringAttribute("property") == property)
            {
                value->deleteAllChildElements();
                value->addTextElement(text);
            }
}

// Message boxes recorded instead of shown; the test answers them through the stored callback.
class DialogRecorder
{
public:
    struct Box
    {
        juce::String kind; // "confirmOverwrite", "newerVersion", "manualNotFound", "problem"
        juce::String title;
        juce::String message;
        juce::Component* owner = nullptr;
        Zemvia::PresetDialogs::Callback answer;
    };

    Zemvia::PresetDialogs dialogs()
    {
        Zemvia::PresetDialogs d;
        d.confirmOverwrite = [this](const juce::String& name, juce::Component* owner, auto answer) {
            boxes.push_back({"confirmOverwrite", name, {}, owner, std::move(answer)});
        };
        d.showNewerVersionWarning = [this](const juce::String& fileName) {
            boxes.push_back({"newerVersion", fileName, {}, nullptr, {}});
        };
        d.showUserManualNotFound = [this] { boxes.push_back({"manualNotFound", {}, {}, nullptr, {}}); };
        d.showProblem = [this](const juce::String& title, const juce::String& message, juce::Component* owner)
        {
            boxes.push_back({"problem", title, message, owner, {}});
        };
        return d;
    }

    juce::StringArray kinds() const
    {
        juce::StringArray result;
        for (const auto& box : boxes)
            result.add(box.kind);
        return result;
    }

    std::vector<Box> boxes;
};

// Counts what the processor tells the host besides parameter values.
class HostDisplayRecorder : public juce::AudioProcessorListener
{
public:
    explicit HostDisplayRecorder(juce::AudioProcessor& processor)
        : processor_(processor)
    {
        processor_.addListener(this);
    }
    ~HostDisplayRecorder() override { processor_.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++parameterChanges; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged && details.parameterInfoChanged && details.programChanged)
            ++displayUpdates;
    }

    int parameterChanges = 0;
    int displayUpdates = 0;

private:
    juce::AudioProcessor& processor_;
};

inline void runMessages(int milliseconds = 20)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace presettest
