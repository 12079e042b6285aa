// The built VST3 and LV2 bundles' editors, opened through the framework's hosting classes in a
// window on a private X server, as a host opens them: created, resized to the sizes the preset
// menu offers, closed, and reopened at the scale the plug-in kept.
#include "BuiltBundles.h"
#include "BundleHost.h"
#include "HostedEditorClosing.h"
#include "ScratchHome.h"
#include "common/WaitFor.h"
#include "ui/XvfbDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdlib.h>

namespace
{
using Format = BundleFormat;

std::string formatName(const ::testing::TestParamInfo<Format>& info)
{
    return bundleFormatName(info.param);
}

void pump(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

bool waitForSize(juce::Component& c, juce::Point<int> size)
{
    return testwait::waitFor([&] { return c.getWidth() == size.x && c.getHeight() == size.y; });
}

class HostedEditorOnScreen : public ::testing::TestWithParam<Format>
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        ASSERT_TRUE(XvfbDisplay::forThisProcess().isRunning()) << "Xvfb did not start";
        // The plug-in in this process finds its files below HOME.
        ASSERT_TRUE(home_.isReady());
        ::setenv("HOME", home_.folder().getFullPathName().toRawUTF8(), 1);

        host_ = std::make_unique<BundleHost>(GetParam());
        ASSERT_TRUE(host_->found());
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto instance = host_->create(sampleRate, blockSize, error);
        EXPECT_NE(instance, nullptr) << error;
        if (instance != nullptr)
            instance->prepareToPlay(sampleRate, blockSize);
        return instance;
    }

    // The host's window around the plug-in's editor.
    static std::unique_ptr<juce::AudioProcessorEditor> openEditor(juce::AudioPluginInstance& instance)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(instance.createEditorIfNeeded());
        if (editor != nullptr)
        {
            editor->setTopLeftPosition(20, 20);
            editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
            editor->setVisible(true);
            pump(100);
        }
        return editor;
    }

    ScratchHome home_;
    std::unique_ptr<BundleHost> host_;
};
} // namespace

TEST_P(HostedEditorOnScreen, OpensResizesClosesAndReopensAtTheSavedScale)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->hasEditor());

    auto editor = openEditor(*instance);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(waitForSize(*editor, {530, 650})) << editor->getBounds().toString();

    // The preset menu's four sizes, asked for by the host. The framework's VST3 wrapper fits
    // the smallest one to the aspect ratio in fractions and rounds the width up: 376 wide.
    const bool vst3 = GetParam() == Format::vst3;
    struct Case
    {
        juce::Point<int> asked, got;
    };
    const Case cases[] = {{{375, 460}, {vst3 ? 376 : 375, 460}},
                          {{795, 975}, {795, 975}},
                          {{1060, 1300}, {1060, 1300}},
                          {{530, 650}, {530, 650}},
                          {{795, 975}, {795, 975}}};
    for (const auto& c : cases)
    {
        editor->setSize(c.asked.x, c.asked.y);
        EXPECT_TRUE(waitForSize(*editor, c.got))
            << c.asked.x << " x " << c.asked.y << ": " << editor->getBounds().toString();
    }

    // Closed and opened again: the plug-in kept its scale.
    closeHostedEditor(editor);
    pump(50);
    editor = openEditor(*instance);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(waitForSize(*editor, {795, 975})) << editor->getBounds().toString();

    // And so does the host's project: a new instance from the saved state opens at that size.
    juce::MemoryBlock state;
    instance->getStateInformation(state);
    closeHostedEditor(editor);
    instance->releaseResources();
    instance.reset();

    auto restored = createInstance();
    ASSERT_NE(restored, nullptr);
    restored->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    pump(50);
    editor = openEditor(*restored);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(waitForSize(*editor, {795, 975})) << editor->getBounds().toString();
    closeHostedEditor(editor);
    restored->releaseResources();
}

// "Set current as default" at a size other than scale 1: the first opening shows that size, and
// so does every later one, of the same instance and of instances restored from its state.
TEST_P(HostedEditorOnScreen, EveryOpeningKeepsTheDefaultSizeTheUserSet)
{
    const auto settings = home_.folder().getChildFile("Documents/Zemvia/Settings/FondrelCavindel.setting");
    ASSERT_TRUE(settings.replaceWithText("<zemviaPluginProperty><PluginProperties defaultWidth=\"600\" "
                                         "defaultHeight=\"736\"/><PresetProperties v100Copied=\"true\"/>"
                                         "</zemviaPluginProperty>"));
    juce::StringArray sizes;
    const auto openAndClose = [&](juce::AudioPluginInstance& instance)
    {
        auto editor = openEditor(instance);
        if (editor == nullptr)
            return;
        waitForSize(*editor, {600, 736});
        sizes.add(juce::String(editor->getWidth()) + " x " + juce::String(editor->getHeight()));
        closeHostedEditor(editor);
        pump(50);
    };

    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    for (int opening = 0; opening < 3; ++opening)
        openAndClose(*instance);
    for (int reload = 0; reload < 3; ++reload)
    {
        juce::MemoryBlock state;
        instance->getStateInformation(state);
        instance->releaseResources();
        instance = createInstance();
        ASSERT_NE(instance, nullptr);
        instance->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        pump(50);
        openAndClose(*instance);
    }
    instance->releaseResources();

    juce::StringArray expected;
    for (int opening = 0; opening < 6; ++opening)
        expected.add("600 x 736");
    EXPECT_EQ(sizes, expected) << sizes.joinIntoString(", ");
}

INSTANTIATE_TEST_SUITE_P(Bundles, HostedEditorOnScreen, ::testing::Values(Format::vst3, Format::lv2),
                         formatName);
