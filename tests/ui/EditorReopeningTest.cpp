// The size the editor comes back at. A new instance opens at the user's default size; an
// instance opened again, restored from a host's project or loaded with a saved plug-in state
// opens at the size it was last shown at, whatever the default is.
#include "EditorTestSupport.h"

#include "plugin/standalone/StandaloneContent.h"
#include "ui/editor/SettingsFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace editortest;
// Every instance here can open the plug-in's editor, as in a host.
struct Processor : FondrelCavindelAudioProcessor
{
    Processor()
        : FondrelCavindelAudioProcessor(PluginEntryPoints::createEditor)
    {
    }
};

juce::String text(juce::Point<int> size)
{
    return juce::String(size.x) + " x " + juce::String(size.y);
}

juce::String sizeOf(const juce::Component& component)
{
    return text({component.getWidth(), component.getHeight()});
}

// The size an editor of owner opens at; it closes again at once, as a user closes the window.
juce::String openingSize(Processor& owner)
{
    const std::unique_ptr<Editor> editor(dynamic_cast<Editor*>(owner.createEditorIfNeeded()));
    return sizeOf(*editor);
}

juce::MemoryBlock stateOf(Processor& owner)
{
    juce::MemoryBlock state;
    owner.getStateInformation(state);
    return state;
}

void restore(Processor& owner, const juce::MemoryBlock& state)
{
    owner.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

// The scale the host state of owner holds, as a new instance reads it back.
float scaleOf(Processor& owner)
{
    Processor reader;
    restore(reader, stateOf(owner));
    return reader.guiScale_.load();
}

class EditorReopeningTest : public ::testing::Test, protected EditorTestBase
{
protected:
    void setDefaultSize(juce::Point<int> size)
    {
        ASSERT_TRUE(Zemvia::SettingsFile().write({true, size.x, size.y}).wasOk());
    }
};

TEST_F(EditorReopeningTest, EveryOpeningKeepsTheSizeWhateverTheDefaultSize)
{
    // "Set current as default" at a free size, at Large, and at the other sizes the menu offers.
    for (const auto defaultSize :
         {juce::Point<int>{600, 736}, {750, 920}, {375, 460}, {530, 650}, {1060, 1300}, {983, 1206}})
    {
        SCOPED_TRACE("default " + text(defaultSize));
        setDefaultSize(defaultSize);
        Processor instance;
        // A project saved before the editor was ever shown opens at the default size too.
        const auto stateBeforeAnyEditor = stateOf(instance);

        std::vector<juce::String> opened;
        // A new instance, then three more openings of the same instance.
        for (int opening = 0; opening < 4; ++opening)
            opened.push_back(openingSize(instance));
        // The project saved and opened again three times over: each instance restored from the
        // state of the one before.
        auto state = stateOf(instance);
        for (int reload = 0; reload < 3; ++reload)
        {
            Processor restored;
            restore(restored, state);
            opened.push_back(openingSize(restored));
            state = stateOf(restored);
        }
        Processor restoredUnopened;
        restore(restoredUnopened, stateBeforeAnyEditor);
        opened.push_back(openingSize(restoredUnopened));

        for (size_t i = 0; i < opened.size(); ++i)
            EXPECT_EQ(opened[i], text(defaultSize)) << "opening " << i + 1;
    }
}

TEST_F(EditorReopeningTest, AStateSavedAtSmallOpensAtSmall)
{
    setDefaultSize({600, 736});
    Processor saver;
    {
        const std::unique_ptr<Editor> editor(dynamic_cast<Editor*>(saver.createEditorIfNeeded()));
        // The preset menu's "Resize to Small".
        editor->setSize(375, 460);
    }
    const auto savedAtSmall = stateOf(saver);

    // A host restores its project into a new instance.
    Processor restored;
    restore(restored, savedAtSmall);
    EXPECT_EQ(openingSize(restored), "375 x 460");

    // The Standalone app's "Load a Plug-in State...": the state goes into the running instance,
    // whose editor was shown at the default size, and a new editor fills the window's content.
    Processor app;
    EXPECT_EQ(openingSize(app), "600 x 736");
    restore(app, savedAtSmall);
    juce::Value muteInput(false);
    Zemvia::Fondrel::StandaloneContent content(app, muteInput, false, [] {});
    const juce::Component* editor = nullptr;
    for (const auto* child : content.getChildren())
        if (dynamic_cast<const Editor*>(child) != nullptr)
            editor = child;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(sizeOf(*editor), "375 x 460");
}

TEST_F(EditorReopeningTest, TheHostStateKeepsTheScaleAsWidthOverTheWidthAtScaleOne)
{
    setDefaultSize({600, 736});
    Processor instance;
    EXPECT_EQ(openingSize(instance), "600 x 736");
    EXPECT_FLOAT_EQ(scaleOf(instance), 600.0f / 530.0f);

    // What a host state from an earlier version holds: the scale of a window 795 wide.
    auto document = instance.createPatchXml(false);
    document.getChildByAttribute("id", "SCALE")->setAttribute("value", 1.5);
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary(document, state);
    Processor restored;
    restore(restored, state);
    EXPECT_EQ(openingSize(restored), "795 x 975");
    EXPECT_FLOAT_EQ(scaleOf(restored), 1.5f);
}
} // namespace
