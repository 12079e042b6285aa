// The preset list as the user meets it: what the scan of the preset folder lists, in which
// order, and where it stops.
#include "PresetListFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace presetlisttest;

TEST_F(PresetListTest, ListsSubFoldersFirstInNaturalOrderAndSkipsHiddenAndForeignFiles)
{
    for (const auto* path : {"a10.zcvdp", "a2.zcvdp", "Lead/l1.zcvdp", "Bass/b10.zcvdp", "Bass/b2.zcvdp",
                             "Bass/Deep/d1.zcvdp", ".secret.zcvdp", ".Hidden/h1.zcvdp", "notes.txt"})
        preset(path);
    ASSERT_TRUE(folder.getChildFile("Empty").createDirectory());

    auto list = makeList();

    const juce::StringArray expectedFiles{"Bass/Deep/d1.zcvdp", "Bass/b2.zcvdp", "Bass/b10.zcvdp",
                                          "Lead/l1.zcvdp",      "a2.zcvdp",      "a10.zcvdp"};
    ASSERT_EQ(list->getPresetFiles().size(), expectedFiles.size());
    for (int i = 0; i < expectedFiles.size(); ++i)
    {
        EXPECT_EQ(list->getPresetFiles()[i], folder.getChildFile(expectedFiles[i])) << i;
        EXPECT_EQ(list->getComboBox().getItemId(i), i + 1);
        EXPECT_EQ(list->getComboBox().getItemText(i),
                  folder.getChildFile(expectedFiles[i]).getFileNameWithoutExtension());
    }

    const auto& root = *list->getComboBox().getRootMenu();
    const std::vector<MenuEntry> expectedRoot{{"Bass", 0, true, true},
                                              {"Empty", 0, false, true},
                                              {"Lead", 0, true, true},
                                              {"a2", 5, true, false},
                                              {"a10", 6, true, false}};
    EXPECT_EQ(entriesOf(root), expectedRoot);

    const std::vector<MenuEntry> expectedBass{
        {"Deep", 0, true, true}, {"b2", 2, true, false}, {"b10", 3, true, false}};
    juce::PopupMenu::MenuItemIterator it(root, false);
    ASSERT_TRUE(it.next());
    EXPECT_EQ(entriesOf(*it.getItem().subMenu), expectedBass);
}

TEST_F(PresetListTest, ScanStopsAtLinksBackUpTheTreeAndAtTheDepthLimit)
{
    preset("Loop/b.zcvdp");
    ASSERT_EQ(::symlink("..", folder.getChildFile("Loop/Back").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::symlink(".", folder.getChildFile("Loop/Self").getFullPathName().toRawUTF8()), 0);

    juce::String nested = "Deep";
    for (int level = 1; level <= Zemvia::PresetFolderScanner::maxDepth + 3; ++level)
    {
        preset(nested + "/p" + juce::String(level) + ".zcvdp");
        nested << "/n";
    }

    auto list = makeList();

    // Deep: one preset per level down to the limit; Loop: its own preset, once.
    ASSERT_EQ(list->getPresetFiles().size(), Zemvia::PresetFolderScanner::maxDepth + 1);
    EXPECT_EQ(list->getPresetFiles().getLast(), folder.getChildFile("Loop/b.zcvdp"));
    // Sub-folders come first, so the deepest listed level leads.
    EXPECT_EQ(list->getPresetFiles()[0].getFileName(),
              "p" + juce::String(Zemvia::PresetFolderScanner::maxDepth) + ".zcvdp");
}

// The scan's depth limit, in the numbers a user meets: a preset eight folders below the preset
// folder is listed, one nine folders below is not.
TEST_F(PresetListTest, APresetEightFoldersDownIsListedAndOneNineFoldersDownIsNot)
{
    const auto eightDown = preset("1/2/3/4/5/6/7/8/Eight.zcvdp");
    preset("1/2/3/4/5/6/7/8/9/Nine.zcvdp");
    const auto top = preset("Top.zcvdp");

    auto list = makeList();

    EXPECT_EQ(list->getPresetFiles(), juce::Array<juce::File>({eightDown, top}));
}

TEST_F(PresetListTest, LinksThatLeadNowhereAreNoPresets)
{
    preset("Real.zcvdp");
    ASSERT_TRUE(folder.getChildFile("Empty.zcvdp").create());
    ASSERT_EQ(::symlink("Real.zcvdp", folder.getChildFile("Linked.zcvdp").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(::symlink("Gone.zcvdp", folder.getChildFile("Broken.zcvdp").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ(
        ::symlink("/nowhere/at/all.zcvdp", folder.getChildFile("Far.zcvdp").getFullPathName().toRawUTF8()),
        0);

    auto list = makeList();

    // A link to a preset is one; an empty file is listed and refused with a reason when chosen.
    juce::StringArray names;
    for (const auto& file : list->getPresetFiles())
        names.add(file.getFileName());
    EXPECT_EQ(names, juce::StringArray({"Empty.zcvdp", "Linked.zcvdp", "Real.zcvdp"}));
}

// A pipe named like a preset blocks whoever opens it until something writes to it: the list must
// learn what a name is without opening it, and neither choosing nor stepping may reach one.
TEST_F(PresetListTest, OnlyRegularFilesAreListedAndTheStepsPassOverTheRest)
{
    presetWithMix("B.zcvdp", "0.20000");
    presetWithMix("D.zcvdp", "0.40000");
    const auto outsidePipe = user.roots().base().getChildFile("pipe");
    const auto link = [this](const juce::String& target, const char* name)
    { return ::symlink(target.toRawUTF8(), folder.getChildFile(name).getFullPathName().toRawUTF8()) == 0; };
    const struct
    {
        const char* name;
        std::function<bool()> make;
    } others[] = {
        {"a pipe",
         [&] { return ::mkfifo(folder.getChildFile("C0.zcvdp").getFullPathName().toRawUTF8(), 0600) == 0; }},
        {"a link to a pipe",
         [&]
         {
             return ::mkfifo(outsidePipe.getFullPathName().toRawUTF8(), 0600) == 0 &&
                    link(outsidePipe.getFullPathName(), "C1.zcvdp");
         }},
        {"a link to a device", [&] { return link("/dev/null", "C2.zcvdp"); }},
    };
    for (const auto& other : others)
        ASSERT_TRUE(other.make()) << other.name;
    setActivePath("B.zcvdp");

    auto list = makeList();

    juce::StringArray listed;
    for (const auto& file : list->getPresetFiles())
        listed.add(file.getRelativePathFrom(folder));
    ASSERT_EQ(listed, juce::StringArray({"B.zcvdp", "D.zcvdp"}));
    list->getNextButton().triggerClick();
    presettest::runMessages();
    EXPECT_EQ(list->getComboBox().getText(), "D");
    EXPECT_NEAR(parameter(kMix), 0.4f, 1e-6f);
    list->getPreviousButton().triggerClick();
    presettest::runMessages();
    list->refreshModifiedMark();
    EXPECT_EQ(list->getComboBox().getText(), "B");
    EXPECT_NEAR(parameter(kMix), 0.2f, 1e-6f);
    EXPECT_TRUE(recorder.boxes.empty());
}

// Links make a tree a graph: the list shows each folder once, under its own name, follows a link
// inside the preset folder to a folder it would not reach otherwise, and follows none out of it
// (a link to the root folder or a home folder would be read at every press on the list).
TEST_F(PresetListTest, EachFolderIsListedOnceAndLinksOutOfThePresetFolderAreNotFollowed)
{
    const auto link = [this](const juce::String& target, const juce::String& name)
    {
        ASSERT_EQ(::symlink(target.toRawUTF8(), folder.getChildFile(name).getFullPathName().toRawUTF8()), 0)
            << name;
    };
    preset("Bass/b.zcvdp");
    link("Bass", "Another Bass");
    // Every level links to the next one three times: 3^5 ways to the last level.
    for (int level = 1; level <= 6; ++level)
    {
        preset("Web/" + juce::String(level) + "/w" + juce::String(level) + ".zcvdp");
        for (const auto* name : {"x", "y", "z"})
            if (level < 6)
                link("../" + juce::String(level + 1), "Web/" + juce::String(level) + "/" + name);
    }
    preset("Deep/1/2/3/4/5/6/7/8/9/Nine.zcvdp");
    link("Deep/1/2/3/4/5/6/7/8/9", "Shortcut");

    const auto elsewhere = user.roots().base().getChildFile("Elsewhere");
    presettest::writePreset(*processor, elsewhere.getChildFile("Outside.zcvdp"));
    presettest::writePreset(*processor, elsewhere.getChildFile("Inner/Further.zcvdp"));
    link(elsewhere.getFullPathName(), "Library");
    link(user.roots().base().getFullPathName(), "Home");
    link(elsewhere.getChildFile("Outside.zcvdp").getFullPathName(), "Single.zcvdp");

    auto list = makeList();

    juce::StringArray listed;
    for (const auto& file : list->getPresetFiles())
        listed.add(file.getRelativePathFrom(folder));
    EXPECT_EQ(listed, juce::StringArray({"Bass/b.zcvdp", "Shortcut/Nine.zcvdp", "Web/1/w1.zcvdp",
                                         "Web/2/w2.zcvdp", "Web/3/w3.zcvdp", "Web/4/w4.zcvdp",
                                         "Web/5/w5.zcvdp", "Web/6/w6.zcvdp", "Single.zcvdp"}));
    const std::vector<MenuEntry> expectedRoot{{"Bass", 0, true, true},
                                              {"Deep", 0, true, true},
                                              {"Shortcut", 0, true, true},
                                              {"Web", 0, true, true},
                                              {"Single", 9, true, false}};
    EXPECT_EQ(entriesOf(*list->getComboBox().getRootMenu()), expectedRoot);
}

// The scan stops at its limits whatever the disk holds, and lists what it found until then.
TEST_F(PresetListTest, AScanCutShortListsWhatItFound)
{
    for (const auto* path : {"t1.zcvdp", "t2.zcvdp", "t3.zcvdp", "A/a1.zcvdp", "A/a2.zcvdp", "A/a3.zcvdp",
                             "B/b1.zcvdp", "B/b2.zcvdp", "B/b3.zcvdp"})
        preset(path);
    using Scanner = Zemvia::PresetFolderScanner;
    const auto allPresets = [](const Zemvia::PresetFolderContents& contents)
    {
        juce::Array<juce::File> files;
        std::function<void(const Zemvia::PresetFolderContents&)> collect =
            [&](const Zemvia::PresetFolderContents& c)
        {
            for (const auto& sub : c.subFolders)
                collect(sub);
            files.addArray(c.presets);
        };
        collect(contents);
        return files;
    };
    const struct
    {
        const char* name;
        Scanner::Limits limits;
        int mostListed;
    } cases[] = {
        {"no limit reached", {}, 9},
        {"entries", {7, juce::RelativeTime::seconds(60.0)}, 7},
        {"time", {100000, juce::RelativeTime()}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto contents = Scanner::scan(folder, "*.zcvdp", c.limits);
        const auto files = allPresets(contents);
        EXPECT_EQ(contents.complete, c.mostListed == 9);
        EXPECT_LE(files.size(), c.mostListed);
        if (c.mostListed > 0)
        {
            EXPECT_GT(files.size(), 0);
        }
        for (const auto& file : files)
            EXPECT_TRUE(file.isAChildOf(folder) && file.existsAsFile()) << file.getFullPathName();
        for (const auto& sub : contents.subFolders)
            EXPECT_FALSE(sub.presets.isEmpty()) << "a folder not read is not shown as empty: " << sub.name;
    }
}

// The limit bounds what the list holds, presets and folders: other files beside them count for
// nothing, and a list cut short ends with a row that says so, which can be neither chosen nor
// stepped to.
TEST_F(PresetListTest, TheScanLimitCountsPresetsAndFoldersAndACutListSaysSo)
{
    for (const auto* path : {"t1.zcvdp", "t2.zcvdp", "Bank/b1.zcvdp", "Bank/b2.zcvdp"})
        preset(path);
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE(folder.getChildFile("take" + juce::String(i) + ".wav").create());
        ASSERT_TRUE(folder.getChildFile("Bank/notes" + juce::String(i) + ".txt").create());
    }
    const auto notAllListed = juce::String::fromUTF8("\xe2\x80\xa6 more presets not listed");
    using Limits = Zemvia::PresetFolderScanner::Limits;
    const struct
    {
        const char* name;
        Limits limits;
        int listed;
        bool cut;
    } cases[] = {
        {"four presets and a folder within a limit of five",
         {5, juce::RelativeTime::seconds(60.0)},
         4,
         false},
        {"a limit of four", {4, juce::RelativeTime::seconds(60.0)}, 3, true},
        {"no time", {100000, juce::RelativeTime()}, 0, true},
    };
    setActivePath("t1.zcvdp");
    auto list = makeList();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        list->scanLimits = c.limits;
        list->rescanPresets();

        EXPECT_EQ(list->getPresetFiles().size(), c.listed);
        EXPECT_EQ(list->getComboBox().getNumItems(), c.listed);
        const auto entries = entriesOf(*list->getComboBox().getRootMenu());
        const bool saysSo = !entries.empty() && entries.back().text == notAllListed;
        EXPECT_EQ(saysSo, c.cut);
        if (saysSo)
        {
            EXPECT_EQ(entries.back().id, 0) << "not an item that can be chosen";
        }
    }
}

TEST_F(PresetListTest, ThousandsOfPresetsAreAllListedInNaturalOrder)
{
    constexpr int count = 3000;
    const auto text = processor->createPatchXml(true).toString();
    ASSERT_TRUE(folder.createDirectory());
    for (int i = count; i >= 1; --i)
        ASSERT_TRUE(folder.getChildFile("p" + juce::String(i) + ".zcvdp").replaceWithText(text));

    auto list = makeList();

    ASSERT_EQ(list->getComboBox().getNumItems(), count);
    EXPECT_EQ(list->getComboBox().getItemText(0), "p1");
    EXPECT_EQ(list->getComboBox().getItemText(9), "p10");
    EXPECT_EQ(list->getComboBox().getItemText(count - 1), "p" + juce::String(count));
}

} // namespace
