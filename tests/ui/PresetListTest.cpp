// The preset list as the user meets it: what the combo box lists and shows, what picking or
// stepping loads into the processor, the modified mark, and files that must not be loaded.
#include "PresetPanelTestSupport.h"

#include "ui/presets/PresetList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace
{
using presettest::Processor;

struct TestEditor
{
};

using List = Zemvia::List::Preset<Processor, TestEditor>;

struct MenuEntry
{
    juce::String text;
    int id;
    bool enabled;
    bool isSubMenu;

    bool operator==(const MenuEntry& o) const
    {
        return text == o.text && id == o.id && enabled == o.enabled && isSubMenu == o.isSubMenu;
    }
};

std::ostream& operator<<(std::ostream& os, const MenuEntry& e)
{
    return os << "{" << e.text << ", " << e.id << (e.enabled ? ", enabled" : ", disabled")
              << (e.isSubMenu ? ", sub-menu}" : "}");
}

std::vector<MenuEntry> entriesOf(const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it(menu, false); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back({item.text, item.itemID, item.isEnabled, item.subMenu != nullptr});
    }
    return entries;
}

juce::AccessibilityHandler* menuItemNamed(juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        auto* handler = child->getAccessibilityHandler();
        if (handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem &&
            handler->getTitle() == text)
            return handler;
        if (auto* found = menuItemNamed(*child, text))
            return found;
    }
    return nullptr;
}

// Opens the box's menu and picks the item named text, as a click on it does.
void pickFromMenu(juce::ComboBox& box, const juce::String& text)
{
    box.showPopup();
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE(menu, nullptr);
    auto* item = menuItemNamed(*menu, text);
    ASSERT_NE(item, nullptr) << text;
    ASSERT_TRUE(item->getActions().invoke(juce::AccessibilityActionType::press)) << text;
}

// The editor's refresh of the list at its worst: as soon as the box shows another item, before
// the message in which the box tells the list of the change.
class RefreshOnEveryChange : private juce::Value::Listener
{
public:
    explicit RefreshOnEveryChange(List& list)
        : list_(list)
    {
        list_.getComboBox().getSelectedIdAsValue().addListener(this);
    }

    ~RefreshOnEveryChange() override { list_.getComboBox().getSelectedIdAsValue().removeListener(this); }

private:
    void valueChanged(juce::Value&) override { list_.refreshModifiedMark(); }

    List& list_;
};

class PresetListTest : public presettest::PresetPanelTest
{
protected:
    presettest::ScratchUser user;
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();
    TestEditor editor;
    presettest::DialogRecorder recorder;
    juce::File folder = user.presetFolder();

    juce::File preset(const juce::String& relativePath,
                      const std::function<void(juce::XmlElement&)>& edit = {})
    {
        return presettest::writePreset(*processor, folder.getChildFile(relativePath), edit);
    }

    std::unique_ptr<List> makeList()
    {
        auto list = std::make_unique<List>(*processor, editor);
        list->dialogs = recorder.dialogs();
        list->setSize(277, 30);
        return list;
    }

    int slot() { return processor->getCurrentProgram(); }
    juce::String activePath()
    {
        return processor->getPresetPath(slot(), processor->getActiveChannel(slot()));
    }
    void setActivePath(const juce::String& path)
    {
        processor->setPresetPath(slot(), processor->getActiveChannel(slot()), path);
    }
    float parameter(int index) { return processor->getParameters()[index]->getValue(); }
    void setParameter(int index, float value)
    {
        processor->getParameters()[index]->setValueNotifyingHost(value);
    }

    // Writes a preset whose mix differs from the processor's, so that loading it is visible.
    juce::File presetWithMix(const juce::String& relativePath, const juce::String& mixText)
    {
        return preset(relativePath, [&](juce::XmlElement& document)
                      { presettest::setValueText(document, "mix", mixText); });
    }
};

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

TEST_F(PresetListTest, ShowsTheSlotsPresetOrFallsBackToInit)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> files;
        const char* expectedText;
        int expectedIndex;
    };
    const Case cases[] = {
        {"initial preset present", {"Black Hole.zcvdp", "Init.zcvdp"}, "Black Hole", 0},
        {"initial preset missing", {"Init.zcvdp", "Lead/x.zcvdp"}, "Init", 1},
        {"neither present", {"Lead/x.zcvdp"}, "", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.deleteRecursively();
        for (const auto* file : c.files)
            preset(file);

        ASSERT_EQ(activePath(), "Black Hole.zcvdp");
        auto list = makeList();
        EXPECT_EQ(list->getComboBox().getText(), c.expectedText);
        EXPECT_EQ(list->getComboBox().getSelectedItemIndex(), c.expectedIndex);
    }
}

TEST_F(PresetListTest, StepsThroughThePresetsAndStopsAtTheEnds)
{
    presetWithMix("a1.zcvdp", "0.10000");
    presetWithMix("a2.zcvdp", "0.20000");
    presetWithMix("a3.zcvdp", "0.30000");
    setActivePath(folder.getChildFile("a1.zcvdp").getFullPathName());
    auto list = makeList();
    auto& previous = list->getPreviousButton();
    auto& next = list->getNextButton();

    EXPECT_FALSE(previous.isEnabled());
    EXPECT_TRUE(next.isEnabled());

    next.triggerClick();
    presettest::runMessages();
    EXPECT_EQ(activePath(), folder.getChildFile("a2.zcvdp").getFullPathName());
    EXPECT_EQ(list->getComboBox().getText(), "a2");
    EXPECT_NEAR(parameter(kMix), 0.2f, 1e-6f);
    EXPECT_TRUE(previous.isEnabled());
    EXPECT_TRUE(next.isEnabled());

    next.triggerClick();
    presettest::runMessages();
    EXPECT_EQ(list->getComboBox().getText(), "a3");
    EXPECT_NEAR(parameter(kMix), 0.3f, 1e-6f);
    EXPECT_TRUE(previous.isEnabled());
    EXPECT_FALSE(next.isEnabled());

    previous.triggerClick();
    presettest::runMessages();
    previous.triggerClick();
    presettest::runMessages();
    // The item still carries the mark it got before it was loaded, until the editor's refresh.
    list->refreshModifiedMark();
    EXPECT_EQ(list->getComboBox().getText(), "a1");
    EXPECT_NEAR(parameter(kMix), 0.1f, 1e-6f);
    EXPECT_FALSE(previous.isEnabled());
}

// Presses that come quicker than the machine handles them, and the editor's refresh of the list
// falling between a press and the load: each press steps from the preset the one before it
// loaded, and what the list shows never takes back a press.
TEST_F(PresetListTest, QuickPressesEachStepFromThePresetThePressBeforeLoaded)
{
    const juce::File files[] = {presetWithMix("a1.zcvdp", "0.10000"), presetWithMix("a2.zcvdp", "0.20000"),
                                presetWithMix("a3.zcvdp", "0.30000"), presetWithMix("a4.zcvdp", "0.40000")};
    enum class Event
    {
        next,
        previous,
        refresh
    };
    const struct
    {
        const char* name;
        std::vector<Event> events;
        int landsOn;
    } cases[] = {
        {"Next, the list refreshed before the step ran", {Event::next, Event::refresh}, 2},
        {"Previous, the list refreshed before the step ran", {Event::previous, Event::refresh}, 0},
        {"Next twice", {Event::next, Event::next}, 3},
        {"Next, then Previous", {Event::next, Event::previous}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        processor = std::make_unique<Processor>();
        setActivePath("a2.zcvdp");
        auto list = makeList();
        ASSERT_EQ(list->getComboBox().getText(), "a2*");

        // All of them waiting in the message queue at once, in the order given.
        for (const auto event : c.events)
        {
            if (event == Event::next)
                list->getNextButton().triggerClick();
            else if (event == Event::previous)
                list->getPreviousButton().triggerClick();
            else
                juce::MessageManager::callAsync([&list] { list->refreshModifiedMark(); });
        }
        ASSERT_TRUE(testwait::runMessagesPostedSoFar());
        list->refreshModifiedMark();

        const auto& expected = files[c.landsOn];
        EXPECT_EQ(activePath(), expected.getFullPathName());
        EXPECT_EQ(list->getComboBox().getText(), expected.getFileNameWithoutExtension());
        EXPECT_NEAR(parameter(kMix), 0.1f * static_cast<float>(c.landsOn + 1), 1e-6f);
    }
}

// With real menus: the program's X server runs before its first test.
class PresetListOnScreen : public PresetListTest
{
protected:
    void TearDown() override
    {
        // No menu left open for the next test, whatever happened in this one.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        testwait::runMessagesPostedSoFar();
    }
};

// The box selects a picked item at once but tells the list only in a message of its own; the
// editor's refresh falling in between neither takes the pick back nor loads what it showed.
TEST_F(PresetListOnScreen, APickIsLoadedThoughTheRefreshFallsBetweenPickAndLoad)
{
    presetWithMix("a1.zcvdp", "0.10000");
    presetWithMix("a2.zcvdp", "0.20000");
    const auto a3 = presetWithMix("a3.zcvdp", "0.30000");
    folder.getChildFile("z.zcvdp").replaceWithText("broken");
    const auto fromMenu = [](const char* name)
    { return [name](juce::ComboBox& box) { pickFromMenu(box, name); }; };
    const struct
    {
        const char* name;
        std::function<void(juce::ComboBox&)> pick;
        bool loads; // a3, else nothing: the file picked cannot be loaded
    } cases[] = {
        {"a3 picked from the menu", fromMenu("a3"), true},
        {"a3 reached with the Down key",
         [](juce::ComboBox& box) { box.keyPressed(juce::KeyPress(juce::KeyPress::downKey)); }, true},
        {"a file that cannot be loaded picked from the menu", fromMenu("z"), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        processor = std::make_unique<Processor>();
        recorder.boxes.clear();
        setActivePath("a2.zcvdp");
        const float mixBefore = parameter(kMix);
        auto list = makeList();
        ASSERT_EQ(list->getComboBox().getText(), "a2*");
        RefreshOnEveryChange refresh(*list);

        c.pick(list->getComboBox());
        ASSERT_TRUE(testwait::runMessagesPostedSoFar());
        list->refreshModifiedMark();

        if (c.loads)
        {
            EXPECT_EQ(activePath(), a3.getFullPathName());
            EXPECT_EQ(list->getComboBox().getText(), "a3");
            EXPECT_NEAR(parameter(kMix), 0.3f, 1e-6f);
            EXPECT_TRUE(recorder.boxes.empty());
        }
        else
        {
            EXPECT_EQ(activePath(), "a2.zcvdp");
            EXPECT_EQ(list->getComboBox().getText(), "a2*");
            EXPECT_EQ(parameter(kMix), mixBefore);
            EXPECT_EQ(recorder.kinds(), juce::StringArray{"problem"});
        }
    }
}

TEST_F(PresetListTest, NextPastASinglePresetClearsTheSelectionAndLoadsNothing)
{
    presetWithMix("Only.zcvdp", "0.10000");
    setActivePath("Only.zcvdp");
    auto list = makeList();
    ASSERT_TRUE(list->getNextButton().isEnabled());
    const float mixBefore = parameter(kMix);
    presettest::HostDisplayRecorder host(*processor);
    processor->presetListNeedsUpdate_ = false;

    list->getNextButton().triggerClick();
    presettest::runMessages();

    EXPECT_EQ(list->getComboBox().getText(), "");
    EXPECT_EQ(parameter(kMix), mixBefore);
    EXPECT_EQ(activePath(), "Only.zcvdp");
    EXPECT_EQ(host.displayUpdates, 1);
    EXPECT_TRUE(processor->presetListNeedsUpdate_.load());
    EXPECT_TRUE(list->getPreviousButton().isEnabled());
    EXPECT_TRUE(list->getNextButton().isEnabled());

    list->refreshModifiedMark();
    EXPECT_TRUE(list->getComboBox().getText().startsWith("Only"));
}

TEST_F(PresetListTest, ModifiedMarkFollowsTheValuesAtTheFilesTolerance)
{
    const auto file = presetWithMix("Mine.zcvdp", "0.50000");
    auto list = makeList();
    list->loadPresetAt(list->getPresetFiles().indexOf(file));
    list->refreshModifiedMark();
    ASSERT_EQ(list->getComboBox().getText(), "Mine");

    const struct
    {
        float offset;
        const char* shown;
    } cases[] = {{0.00002f, "Mine*"}, {0.000005f, "Mine"}, {-0.00002f, "Mine*"}, {0.0f, "Mine"}};
    for (const auto& c : cases)
    {
        setParameter(kMix, 0.5f + c.offset);
        list->refreshModifiedMark();
        EXPECT_EQ(list->getComboBox().getText(), c.shown) << c.offset;
    }
}

TEST_F(PresetListTest, ModifiedMarkReadsTheFileAgainOnlyWhenItsStampChanges)
{
    const auto file = presetWithMix("Mine.zcvdp", "0.50000");
    auto list = makeList();
    list->loadPresetAt(list->getPresetFiles().indexOf(file));
    list->refreshModifiedMark();
    ASSERT_EQ(list->getComboBox().getText(), "Mine");

    // Same size, same modification time, same file on disk: the parsed document is reused.
    const auto modified = file.getLastModificationTime();
    const auto changed = file.loadFileAsString().replace("0.50000", "0.70000");
    {
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        out.setPosition(0);
        out.writeText(changed, false, false, nullptr);
    }
    ASSERT_TRUE(file.setLastModificationTime(modified));
    list->refreshModifiedMark();
    EXPECT_EQ(list->getComboBox().getText(), "Mine");

    ASSERT_TRUE(file.setLastModificationTime(modified + juce::RelativeTime::seconds(2)));
    list->refreshModifiedMark();
    EXPECT_EQ(list->getComboBox().getText(), "Mine*");
}

TEST_F(PresetListTest, NewerVersionIsLoadedAndWarnedAboutByFileName)
{
    const auto file = preset("Lead/Newer.zcvdp",
                             [](juce::XmlElement& document)
                             {
                                 document.getChildByName("Properties")->setAttribute("presetVersion", "1.1");
                                 presettest::setValueText(document, "mix", "0.25000");
                             });
    auto list = makeList();

    list->loadPresetAt(list->getPresetFiles().indexOf(file));

    EXPECT_NEAR(parameter(kMix), 0.25f, 1e-6f);
    EXPECT_EQ(activePath(), file.getFullPathName());
    ASSERT_EQ(recorder.kinds(), juce::StringArray{"newerVersion"});
    EXPECT_EQ(recorder.boxes[0].title, "Newer.zcvdp");
}

TEST_F(PresetListTest, FilesThatAreNotOurPresetsChangeNothingAndSayWhy)
{
    const struct
    {
        const char* name;
        std::function<void(const juce::File&)> write;
    } cases[] = {
        {"not XML", [](const juce::File& f) { f.replaceWithText("just some words"); }},
        {"other product",
         [this](const juce::File& f)
         {
             presettest::writePreset(*processor, f,
                                     [](juce::XmlElement& document)
                                     {
                                         document.getChildByName("Properties")
                                             ->setAttribute("deviceProductID", "com.example.other");
                                         presettest::setValueText(document, "mix", "0.11111");
                                     });
         }},
        {"not a patch", [](const juce::File& f) { f.replaceWithText("<?xml version=\"1.0\"?>\n<notes/>"); }},
        {"larger than a preset can be",
         [this](const juce::File& f)
         {
             auto document = processor->createPatchXml(true);
             presettest::setValueText(document, "mix", "0.11111");
             f.replaceWithText(document.toString() + juce::String::repeatedString(" ", 2 << 20));
         }},
        {"not text", [](const juce::File& f) { f.replaceWithData("\xff\xfe\x00<zemviaPatch", 15); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder.boxes.clear();
        const auto file = folder.getChildFile("Odd.zcvdp");
        folder.createDirectory();
        c.write(file);
        const float mixBefore = parameter(kMix);
        auto list = makeList();

        list->loadPresetAt(list->getPresetFiles().indexOf(file));

        EXPECT_EQ(activePath(), "Black Hole.zcvdp");
        EXPECT_EQ(parameter(kMix), mixBefore);
        ASSERT_EQ(recorder.kinds(), juce::StringArray{"problem"});
        EXPECT_EQ(recorder.boxes[0].title, "Odd.zcvdp");
    }
}

TEST_F(PresetListTest, StepsGoOnPastAFileThatCannotBeLoaded)
{
    presetWithMix("a1.zcvdp", "0.10000");
    folder.getChildFile("a2.zcvdp").replaceWithText("broken");
    presetWithMix("a3.zcvdp", "0.30000");
    setActivePath("a1.zcvdp");
    auto list = makeList();

    list->getNextButton().triggerClick();
    presettest::runMessages();
    EXPECT_EQ(activePath(), "a1.zcvdp");
    EXPECT_EQ(list->getComboBox().getText(), "a1");

    list->getNextButton().triggerClick();
    presettest::runMessages();
    EXPECT_EQ(activePath(), folder.getChildFile("a3.zcvdp").getFullPathName());
    EXPECT_NEAR(parameter(kMix), 0.3f, 1e-6f);
}

TEST_F(PresetListTest, SameNameInTwoFoldersShowsTheFirstButStepsFromTheRealOne)
{
    presetWithMix("Bass/x.zcvdp", "0.10000");
    presetWithMix("Lead/x.zcvdp", "0.20000");
    presetWithMix("z.zcvdp", "0.30000");
    setActivePath(folder.getChildFile("Lead/x.zcvdp").getFullPathName());
    auto list = makeList();
    list->showPreset(activePath());
    EXPECT_EQ(list->getComboBox().getText(), "x");
    EXPECT_EQ(list->getComboBox().getSelectedItemIndex(), 0);

    list->getNextButton().triggerClick();
    presettest::runMessages();
    EXPECT_EQ(list->getComboBox().getText(), "z");
}

TEST_F(PresetListTest, LaysOutTheComboBoxWithTheArrowsOverItsRightEnd)
{
    auto list = makeList();
    EXPECT_EQ(list->getComboBox().getBounds(), juce::Rectangle<int>(0, 3, 277, 24));
    EXPECT_EQ(list->getPreviousButton().getBounds(), juce::Rectangle<int>(247, 3, 12, 24));
    EXPECT_EQ(list->getNextButton().getBounds(), juce::Rectangle<int>(259, 3, 12, 24));
}
} // namespace
