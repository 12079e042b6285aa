// The editor over a preset folder as an unlucky disk may hold it: a pipe named like a preset and a
// link to a tree far larger than any preset collection. The window opens, and the list and its
// arrows work as over an ordinary folder.
#include "EditorTestSupport.h"
#include "PresetPanelTestSupport.h"
#include "WidgetTestSupport.h"
#include "common/WaitFor.h"

#include "product/ProductFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace editortest;

class EditorOverAnOddPresetFolder : public widgettest::OnScreenTest, protected EditorTestBase
{
protected:
    void TearDown() override
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        widgettest::pumpMessages(30);
    }

    juce::File presetWithMix(const juce::File& file, const juce::String& mixText)
    {
        return presettest::writePreset(processor, file,
                                       [&](juce::XmlElement& document)
                                       { presettest::setValueText(document, "mix", mixText); });
    }

    static void link(const juce::File& target, const juce::File& name)
    {
        ASSERT_EQ(::symlink(target.getFullPathName().toRawUTF8(), name.getFullPathName().toRawUTF8()), 0)
            << name.getFullPathName();
    }

    // Nine folders, each linking to the next five times: few files on disk, but 5^8 ways down,
    // far more names than a scan may read. A scan that enters a folder again for each way
    // through never ends in a user's lifetime.
    juce::File makeLinkedTree()
    {
        const auto tree = roots.base().getChildFile("Sample Library");
        constexpr int levels = 9;
        for (int level = 0; level < levels; ++level)
        {
            const auto here = tree.getChildFile("L" + juce::String(level));
            presetWithMix(here.getChildFile("Deep" + juce::String(level) + ".zcvdp"), "0.90000");
            for (int way = 1; way <= 5 && level + 1 < levels; ++way)
                link(tree.getChildFile("L" + juce::String(level + 1)),
                     here.getChildFile("x" + juce::String(way)));
        }
        return tree.getChildFile("L0");
    }

    std::unique_ptr<Editor> openWindow()
    {
        auto editor = openEditor();
        editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        editor->setVisible(true);
        widgettest::pumpMessages(30);
        return editor;
    }
};

TEST_F(EditorOverAnOddPresetFolder, APipeAndALinkToAHugeTreeNeitherStallNorShowInTheList)
{
    const auto folder = Zemvia::getUserPresetFolder(false);
    const auto b = presetWithMix(folder.getChildFile("B.zcvdp"), "0.20000");
    const auto d = presetWithMix(folder.getChildFile("D.zcvdp"), "0.40000");
    ASSERT_EQ(::mkfifo(folder.getChildFile("C0.zcvdp").getFullPathName().toRawUTF8(), 0600), 0);
    link(makeLinkedTree(), folder.getChildFile("Library"));
    processor.setPresetPath(processor.getCurrentProgram(), 0, "B.zcvdp");

    auto editor = openWindow();
    ASSERT_TRUE(testwait::waitFor([&] { return editor->isShowing(); }));
    auto& list = *editor->topPanel_->presetList_;

    ASSERT_EQ(list.getPresetFiles().size(), 2)
        << "listed: " << list.getPresetFiles().getLast().getFullPathName();
    ASSERT_EQ(list.getPresetFiles(), juce::Array<juce::File>({b, d}));
    EXPECT_EQ(list.getComboBox().getText(), "B*") << "the slot's values are not yet those of B";
    list.getNextButton().triggerClick();
    EXPECT_TRUE(testwait::waitFor([&] { return list.getComboBox().getText() == "D"; }));
    EXPECT_NEAR(parameter(kMix).getValue(), 0.4f, 1e-6f);
    list.getPreviousButton().triggerClick();
    EXPECT_TRUE(testwait::waitFor([&] { return list.getComboBox().getText() == "B"; }));
    EXPECT_NEAR(parameter(kMix).getValue(), 0.2f, 1e-6f);

    // Every press on the list reads the folder again.
    list.rescanPresets();
    EXPECT_EQ(list.getPresetFiles(), juce::Array<juce::File>({b, d}));
    EXPECT_EQ(list.getComboBox().getText(), "B");
}
} // namespace
