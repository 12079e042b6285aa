// The preset list as the user meets it: what picking or stepping loads into the processor and
// shows, the modified mark, and files that must not be loaded.
#include "PresetListFixture.h"

namespace
{
using namespace presetlisttest;

// Each case starts from an empty folder with the slot still naming Black Hole.zcvdp, and the list
// shows that preset if it is there, else Init, else nothing with no selection. Indices count
// sub-folder presets first: in the second case Lead/x.zcvdp takes index 0, so Init sits at 1.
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
        // The processor and the folder are shared by all three cases, so clearing the folder is
        // what makes each case see only its own files.
        folder.deleteRecursively();
        for (const auto* file : c.files)
            preset(file);

        // Building a list, even one that falls back to Init, must leave the slot's path as it was,
        // since the next case checks it again.
        ASSERT_EQ(activePath(), "Black Hole.zcvdp");
        auto list = makeList();
        EXPECT_EQ(list->getComboBox().getText(), c.expectedText);
        EXPECT_EQ(list->getComboBox().getSelectedItemIndex(), c.expectedIndex);
    }
}

// Each file carries its own mix, so the parameter shows which file a step really loaded. Previous
// is off at the first preset and Next is off at the last.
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

    // The step runs in a message of its own, so nothing is loaded until the queue is run.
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
    // A file's mix is 0.1 times its index plus one, which is how the check at the end turns
    // landsOn into a value: landsOn 3 expects 0.4.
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
        // A fresh processor per case resets the slot's path and mix. The list then starts on a2
        // marked as modified, because the processor's mix differs from the file's.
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
        // Every click and refresh is queued before any of them runs; here they run in the order
        // they were posted. Next then Next lands on a4, so the second press steps from a3, which
        // the first press loaded.
        ASSERT_TRUE(testwait::runMessagesPostedSoFar());
        // Clears the mark the item carried before the load, so the text compares equal to the bare
        // file name.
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
    // A failed assertion can leave a popup modal; closing it here keeps the next test's
    // getCurrentlyModalComponent from finding a stale menu.
    void TearDown() override
    {
        // No menu left open for the next test, whatever happened in this one.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        // Lets the messages that closing the menus posted run before the next test starts.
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
    // The file sorts after a3, so it is in the list, but its content cannot be loaded.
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
        // Refreshes the mark as soon as the box shows another item, before the box's own message
        // tells the list; this is the order the test needs to hit.
        RefreshOnEveryChange refresh(*list);

        c.pick(list->getComboBox());
        ASSERT_TRUE(testwait::runMessagesPostedSoFar());
        list->refreshModifiedMark();

        // A pick that loads leaves a3 shown and raises no dialog. A pick that fails leaves the
        // path, the marked text and the mix as they were, and raises exactly one problem box.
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

// With one preset, Next moves off the end: the box shows nothing and the mix stays as it was. The
// press still tells the host once to update its display and flags the preset list for an update.
TEST_F(PresetListTest, NextPastASinglePresetClearsTheSelectionAndLoadsNothing)
{
    presetWithMix("Only.zcvdp", "0.10000");
    setActivePath("Only.zcvdp");
    auto list = makeList();
    ASSERT_TRUE(list->getNextButton().isEnabled());
    const float mixBefore = parameter(kMix);
    presettest::HostDisplayRecorder host(*processor);
    // Cleared here so that the check after the press shows the press is what set it.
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

    // Once refreshed, the box shows the preset again. The check accepts either form, with or
    // without the mark.
    list->refreshModifiedMark();
    EXPECT_TRUE(list->getComboBox().getText().startsWith("Only"));
}

// The mix is compared with the tolerance of the five decimals stored in the file. An offset of
// 0.00002 shows the mark, one of 0.000005 does not, and going back to exactly 0.5 clears it again.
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
    // The new value has as many characters as the old one, so the file keeps its size.
    const auto changed = file.loadFileAsString().replace("0.50000", "0.70000");
    {
        // FileOutputStream opens at the end of an existing file, so the position is moved to 0 to
        // overwrite the bytes in place rather than append them.
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        out.setPosition(0);
        out.writeText(changed, false, false, nullptr);
    }
    // With the modification time restored, the cached document still holds 0.5, so no mark appears
    // even though the disk now says 0.7.
    ASSERT_TRUE(file.setLastModificationTime(modified));
    list->refreshModifiedMark();
    EXPECT_EQ(list->getComboBox().getText(), "Mine");

    // A later stamp forces a fresh read; the file now says 0.7 against a mix of 0.5, so the mark
    // appears.
    ASSERT_TRUE(file.setLastModificationTime(modified + juce::RelativeTime::seconds(2)));
    list->refreshModifiedMark();
    EXPECT_EQ(list->getComboBox().getText(), "Mine*");
}

// A preset written by a newer version, 1.1 here, is still loaded. The warning box is titled with
// the file's name, not its full path.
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

// Each case writes one kind of file that is not a usable preset to the same name. Loading it must
// leave the path and the mix alone and raise one problem box titled with the file name.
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
             // 2 << 20 adds 2,097,152 spaces after a valid patch, so size alone is what makes this
             // case fail.
             f.replaceWithText(document.toString() + juce::String::repeatedString(" ", 2 << 20));
         }},
        {"not text", [](const juce::File& f) { f.replaceWithData("\xff\xfe\x00<zemviaPatch", 15); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder.boxes.clear();
        const auto file = folder.getChildFile("Odd.zcvdp");
        // The folder may not exist before the first case writes into it.
        folder.createDirectory();
        c.write(file);
        const float mixBefore = parameter(kMix);
        auto list = makeList();

        list->loadPresetAt(list->getPresetFiles().indexOf(file));

        // The slot keeps the path a fresh processor starts with.
        EXPECT_EQ(activePath(), "Black Hole.zcvdp");
        EXPECT_EQ(parameter(kMix), mixBefore);
        ASSERT_EQ(recorder.kinds(), juce::StringArray{"problem"});
        EXPECT_EQ(recorder.boxes[0].title, "Odd.zcvdp");
    }
}

// The first press fails on a2 and leaves a1 loaded and shown. The second press then reaches a3, so
// the step moves on past the broken file instead of trying it again.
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
    // Matching by name picks Bass/x at index 0, the first x in the list. Next still goes to z, not
    // to Lead/x, because it steps from the slot's real path at index 1.
    list->showPreset(activePath());
    EXPECT_EQ(list->getComboBox().getText(), "x");
    EXPECT_EQ(list->getComboBox().getSelectedItemIndex(), 0);

    list->getNextButton().triggerClick();
    presettest::runMessages();
    EXPECT_EQ(list->getComboBox().getText(), "z");
}

// In a 277 by 30 list, the 24-pixel box is centred at y 3, since (30 − 24) / 2 = 3. The two
// 12-pixel arrows sit side by side from x 247 to 271, over the box's right end, 6 pixels from the
// edge.
TEST_F(PresetListTest, LaysOutTheComboBoxWithTheArrowsOverItsRightEnd)
{
    auto list = makeList();
    EXPECT_EQ(list->getComboBox().getBounds(), juce::Rectangle<int>(0, 3, 277, 24));
    EXPECT_EQ(list->getPreviousButton().getBounds(), juce::Rectangle<int>(247, 3, 12, 24));
    EXPECT_EQ(list->getNextButton().getBounds(), juce::Rectangle<int>(259, 3, 12, 24));
}
} // namespace
