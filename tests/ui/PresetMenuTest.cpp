// The preset menu as the user meets it: every item through handleMenuResult, with message
// boxes, the save dialog and the shell answered by the test, and the files it writes or spares.
#include "PresetPanelTestSupport.h"
#include "UserManualSource.h"

#include "ui/editor/EditorSettings.h"
#include "ui/editor/SettingsFile.h"
#include "ui/presets/PresetList.h"
#include "ui/presets/PresetMenu.h"

#include <gtest/gtest.h>

namespace
{
using presettest::Processor;

// What the menu needs of an editor: its size, the default size with the settings file, and the
// top bar's preset list.
struct TestEditor : public juce::Component, public Zemvia::EditorSettings
{
    // Holds only the preset list, the one part of the top bar that the menu reaches through the
    // editor.
    struct TopPanel
    {
        // Built in SetUp with the processor and this editor, and given the recorder's dialogs so
        // that its message boxes are recorded as well.
        std::unique_ptr<Zemvia::List::Preset<Processor, TestEditor>> presetList_;
    };
    // Starts empty. SetUp fills it before the menu is made, and the on-screen test resets it to
    // close the editor's part while a box is still open.
    std::unique_ptr<TopPanel> topPanel_;
};

using List = Zemvia::List::Preset<Processor, TestEditor>;
using Menu = Zemvia::Fondrel::Menu::Preset<Processor, TestEditor>;

// Each test gets a fresh processor, editor, menu and scratch HOME. Answers come only when a test
// calls the stored callbacks, so every box and every save dialog stays pending until then.
class PresetMenuTest : public presettest::PresetPanelTest
{
protected:
    // Builds the list before the menu, so that the list exists by the time the menu is made. The
    // editor starts at 530 by 650, the medium size, which the unknown-item test checks is left
    // alone.
    void SetUp() override
    {
        editor.topPanel_ = std::make_unique<TestEditor::TopPanel>();
        editor.topPanel_->presetList_ = std::make_unique<List>(*processor, editor);
        editor.topPanel_->presetList_->dialogs = recorder.dialogs();
        editor.setSize(530, 650);

        // The menu gets its base size of 530 by 650 here. The size items scale from this base, not
        // from the editor's default size: the size test sets the default to 600 by 736 and still
        // gets the same sizes.
        menu = std::make_unique<Menu>(*processor, editor, 530, 650);
        menu->dialogs = recorder.dialogs();
        // Stands in for the desktop shell. Each file or URL is recorded and reported as opened, so
        // nothing outside the test starts. A test that needs a failure replaces these with ones
        // that return false.
        menu->shell.openFile = [this](const juce::File& f)
        {
            openedFiles.add(f);
            return true;
        };
        menu->shell.openUrl = [this](const juce::URL& url)
        {
            openedUrls.add(url.toString(false));
            return true;
        };
        // Opens no chooser and only keeps the answer callback. A test saves by calling it with a
        // file, or cancels by calling it with an empty juce::File().
        menu->saveDialog.launch = [this](juce::FileChooser&, Zemvia::SaveDialogLauncher::Callback answer)
        { saveDialogs.push_back(std::move(answer)); };
        // The menu becomes a child of the editor, which gives the menu a parent component while it
        // is in use.
        editor.addAndMakeVisible(*menu);
        menu->setBounds(104, 4, 22, 22);
    }

    List& list() { return *editor.topPanel_->presetList_; }
    // The processor's current program. The active path is kept per program and per active channel
    // of that program.
    int slot() { return processor->getCurrentProgram(); }
    // The path as stored. The initial slot holds the bare name "Black Hole.zcvdp", while Save As
    // stores an absolute path.
    juce::String activePath()
    {
        return processor->getPresetPath(slot(), processor->getActiveChannel(slot()));
    }
    void setActivePath(const juce::String& path)
    {
        processor->setPresetPath(slot(), processor->getActiveChannel(slot()), path);
    }
    // Changes the mix parameter through the host route. A later save can then be told apart from
    // an earlier one by the mix text in the file.
    void setMix(float value) { processor->getParameters()[kMix]->setValueNotifyingHost(value); }
    // The mix value stored in a preset file, or an empty text when it holds none.
    static juce::String mixIn(const juce::File& file)
    {
        // parseXML returns null for a missing or unreadable file, and that case yields an empty
        // text.
        const auto document = juce::parseXML(file);
        return document != nullptr ? presettest::valueText(*document, "mix") : juce::String();
    }
    // Checks boxes, save dialogs and opened files. Opened URLs are not included, so tests that
    // care about them check openedUrls on their own.
    bool nothingHappened() const
    {
        return recorder.boxes.empty() && saveDialogs.empty() && openedFiles.isEmpty();
    }

    // Declared first, so HOME points at the scratch folder before the processor and the preset
    // folder below are initialised in declaration order.
    presettest::ScratchUser user;
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();
    TestEditor editor;
    presettest::DialogRecorder recorder;
    juce::Array<juce::File> openedFiles;
    juce::StringArray openedUrls;
    std::vector<Zemvia::SaveDialogLauncher::Callback> saveDialogs;
    // Declared after the editor, so it is destroyed before the editor that it is a child of.
    std::unique_ptr<Menu> menu;
    // Read after user is constructed, so it names the preset folder under the scratch HOME.
    juce::File folder = user.presetFolder();
};

// Flattens one level of a popup into comparable text. A separator becomes "-", a submenu becomes
// its text plus " >", and any other item becomes its text plus its ID. For example, "Save Preset"
// with ID 1 gives "Save Preset 1".
juce::StringArray entriesOf(const juce::PopupMenu& menu)
{
    juce::StringArray entries;
    // false keeps the iterator on this level, so the items of a submenu are not listed here.
    for (juce::PopupMenu::MenuItemIterator it(menu, false); it.next();)
    {
        const auto& item = it.getItem();
        entries.add(item.isSeparator
                        ? juce::String("-")
                        : item.text + (item.subMenu != nullptr ? " >" : " " + juce::String(item.itemID)));
    }
    return entries;
}

// Fixes the item IDs: 1 to 3, 9 and 10 on the top level, and 4 to 8 in the size submenu. These are
// the values that handleMenuResult is fed in the other tests.
TEST_F(PresetMenuTest, OffersItsItemsWithTheSizesInASubMenu)
{
    const auto popup = menu->createPresetMenu();

    EXPECT_EQ(entriesOf(popup), juce::StringArray({"Save Preset 1", "Save Preset As... 2", "-",
                                                   "Go to Preset Folder... 3", "-", "User Manual 9", "-",
                                                   "Visit Zemvia 10", "-", "User Interface Size >", "-"}));
    // Advances to the first item that has a submenu. If none has one, the loop ends and the
    // assertion below fails.
    juce::PopupMenu::MenuItemIterator it(popup, false);
    while (it.next() && it.getItem().subMenu == nullptr)
    {
    }
    ASSERT_NE(it.getItem().subMenu, nullptr);
    EXPECT_EQ(entriesOf(*it.getItem().subMenu),
              juce::StringArray({"Resize to Small 4", "Resize to Medium 5", "Resize to Large 6",
                                 "Resize to X-Large 7", "-", "Set current as default 8"}));
}

// Every visible item, submenus included, must appear quoted in the user manual's text, so renaming
// an item in the menu needs the manual to change with it.
TEST_F(PresetMenuTest, TheManualNamesEveryItemAsTheMenuShowsIt)
{
    const auto quoted = UserManualSource::quotedNames(UserManualSource::text());
    const auto popup = menu->createPresetMenu();
    // true makes the iterator descend into the size submenu as well.
    for (juce::PopupMenu::MenuItemIterator it(popup, true); it.next();)
    {
        if (const auto& item = it.getItem(); !item.isSeparator)
        {
            EXPECT_TRUE(quoted.contains(item.text)) << "the manual does not name \"" << item.text << "\"";
        }
    }
}

// The first save on a fresh slot. The bare file name is resolved inside the preset folder, and the
// path stays the bare name rather than becoming absolute.
TEST_F(PresetMenuTest, SavePresetOnTheInitialSlotWritesANewFileWithoutAsking)
{
    ASSERT_EQ(activePath(), "Black Hole.zcvdp");
    const auto file = folder.getChildFile("Black Hole.zcvdp");
    ASSERT_FALSE(file.exists());

    menu->handleMenuResult(Menu::savePresetItem);

    EXPECT_TRUE(recorder.boxes.empty()) << "nothing to overwrite, nothing to ask";
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_EQ(activePath(), "Black Hole.zcvdp");
    // differsFromPatch being false means the file holds exactly the processor's current values.
    EXPECT_FALSE(processor->differsFromPatch(juce::parseXML(file).get()));
    EXPECT_EQ(list().getComboBox().getText(), "Black Hole");
}

// The first save writes the file at the initial mix. The loop then tries NO before YES on the same
// file, so a NO that wrote anyway would already show in the first round.
TEST_F(PresetMenuTest, SavePresetAsksBeforeOverwritingAnExistingFile)
{
    const auto file = folder.getChildFile("Black Hole.zcvdp");
    menu->handleMenuResult(Menu::savePresetItem);
    ASSERT_TRUE(file.existsAsFile());
    setMix(0.25f);

    for (const int answer : {Zemvia::Dialogs::noButton, Zemvia::Dialogs::yesButton})
    {
        SCOPED_TRACE(answer == Zemvia::Dialogs::yesButton ? "YES" : "NO");
        recorder.boxes.clear();

        menu->handleMenuResult(Menu::savePresetItem);

        ASSERT_EQ(recorder.kinds(), juce::StringArray{"confirmOverwrite"});
        EXPECT_EQ(recorder.boxes[0].title, "Black Hole");
        // The box must belong to the menu component, so it is shown over the menu.
        EXPECT_EQ(recorder.boxes[0].owner, menu.get());
        recorder.boxes[0].answer(answer);

        // NO must leave the first save's text "0.58013"; YES must write the 0.25 set above.
        EXPECT_EQ(mixIn(file), answer == Zemvia::Dialogs::yesButton ? "0.25000" : "0.58013");
        EXPECT_EQ(activePath(), "Black Hole.zcvdp");
    }

    EXPECT_FALSE(processor->differsFromPatch(juce::parseXML(file).get()));
    EXPECT_EQ(list().getComboBox().getText(), "Black Hole");
}

// A channel's path may also name a preset file that the list does not show: "Save Preset" asks
// for a name rather than write it again.
TEST_F(PresetMenuTest, SavePresetSendsPathsOutsideThePresetFolderAndUnlistedNamesToSaveAs)
{
    const auto victim = user.roots().desktop().getChildFile("Victim.zcvdp");
    ASSERT_TRUE(victim.getParentDirectory().createDirectory());
    ASSERT_TRUE(victim.replaceWithText("precious"));
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("notes.txt").replaceWithText("precious"));

    // An absolute path outside the folder, a relative path that climbs out, a wrong extension, an
    // empty path, a name starting with a dot, and a name of only spaces. Each one must lead to the
    // save dialog instead of a write.
    const juce::StringArray paths{
        victim.getFullPathName(), "../../Victim.zcvdp", "notes.txt", "", ".dot.zcvdp", "   .zcvdp"};
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path);
        recorder.boxes.clear();
        saveDialogs.clear();
        setActivePath(path);

        // No dialog answer is given, so nothing after the dialog runs. Any write seen here would
        // have come from Save Preset itself.
        menu->handleMenuResult(Menu::savePresetItem);

        EXPECT_TRUE(recorder.boxes.empty());
        EXPECT_EQ(saveDialogs.size(), 1u);
        EXPECT_EQ(victim.loadFileAsString(), "precious");
        EXPECT_EQ(folder.getChildFile("notes.txt").loadFileAsString(), "precious");
        // The slot keeps its odd path, because only an answered Save As changes it.
        EXPECT_EQ(activePath(), path);
    }
}

// A typed name without an extension is saved with ".zcvdp" added. The second half repeats Save As
// onto that file with NO, then YES.
TEST_F(PresetMenuTest, SaveAsAddsTheExtensionAndAsksBeforeReplacing)
{
    menu->handleMenuResult(Menu::savePresetAsItem);
    ASSERT_EQ(saveDialogs.size(), 1u);
    EXPECT_TRUE(folder.isDirectory()) << "the dialog opens in the preset folder";
    // The chosen file "Mine" has no extension, so the written file is expected at "Mine.zcvdp".
    saveDialogs[0](folder.getChildFile("Mine"));

    const auto mine = folder.getChildFile("Mine.zcvdp");
    EXPECT_TRUE(mine.existsAsFile());
    EXPECT_TRUE(recorder.boxes.empty());
    // Save As stores the full path, unlike the bare name that the initial slot holds.
    EXPECT_EQ(activePath(), mine.getFullPathName());
    EXPECT_EQ(list().getComboBox().getText(), "Mine");

    setMix(0.25f);
    for (const int answer : {Zemvia::Dialogs::noButton, Zemvia::Dialogs::yesButton})
    {
        recorder.boxes.clear();
        saveDialogs.clear();
        menu->handleMenuResult(Menu::savePresetAsItem);
        saveDialogs.at(0)(mine);
        ASSERT_EQ(recorder.kinds(), juce::StringArray{"confirmOverwrite"});
        EXPECT_EQ(recorder.boxes[0].title, "Mine");
        recorder.boxes[0].answer(answer);
        EXPECT_EQ(mixIn(mine), answer == Zemvia::Dialogs::yesButton ? "0.25000" : "0.58013");
    }
}

// Whatever file the save dialog answers with (a name typed with "../", another folder, a folder
// the list does not show), the list then names the file just written: never "Init" or another
// preset the values did not come from.
TEST_F(PresetMenuTest, AfterSaveAsTheListNamesTheFileThatWasWritten)
{
    // An "Init" preset exists in the folder, so a list that fell back to it would show "Init"
    // instead of the written file's name.
    presettest::writePreset(*processor, folder.getChildFile("Init.zcvdp"));
    ASSERT_TRUE(user.roots().desktop().createDirectory());
    // juce::File::getChildFile resolves "..", so "chosen" is already the resolved location and
    // differs from "written" only by the added extension. The last case is a hidden subfolder that
    // the list does not show.
    const struct
    {
        juce::File chosen;
        juce::File written;
    } cases[] = {
        {folder.getChildFile("../Escaped2"), folder.getParentDirectory().getChildFile("Escaped2.zcvdp")},
        {folder.getChildFile("Sub/../../../Escaped3"),
         folder.getParentDirectory().getParentDirectory().getChildFile("Escaped3.zcvdp")},
        {user.roots().desktop().getChildFile("Elsewhere"),
         user.roots().desktop().getChildFile("Elsewhere.zcvdp")},
        {folder.getChildFile(".Hidden/Secret"), folder.getChildFile(".Hidden/Secret.zcvdp")},
    };
    // The mix is raised before each save, so the four cases write 0.2, 0.3, 0.4 and 0.5, and each
    // file holds a different value.
    float mix = 0.1f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written.getFullPathName());
        saveDialogs.clear();
        setMix(mix += 0.1f);

        menu->handleMenuResult(Menu::savePresetAsItem);
        saveDialogs.at(0)(c.chosen);

        ASSERT_TRUE(c.written.existsAsFile());
        EXPECT_FALSE(processor->differsFromPatch(juce::parseXML(c.written).get()));
        EXPECT_EQ(activePath(), c.written.getFullPathName());
        EXPECT_EQ(list().getComboBox().getText(), c.written.getFileNameWithoutExtension());
        // None of these files is an item of the list, so nothing is selected; the combo box shows
        // the name only as text.
        EXPECT_EQ(list().getComboBox().getSelectedItemIndex(), -1);

        setMix(0.95f);
        // After a change the name is marked with "*", which shows that the mark follows the
        // written file and not a listed preset.
        list().refreshModifiedMark();
        EXPECT_EQ(list().getComboBox().getText(), c.written.getFileNameWithoutExtension() + "*");
    }
    EXPECT_TRUE(recorder.boxes.empty());
}

// Names that the list would not show, or that the file system cannot hold with the extension,
// are refused before anything is written, even over an existing file, and the message says why.
TEST_F(PresetMenuTest, SaveAsRefusesNamesThatCouldNotBeFoundAgainBeforeWriting)
{
    // Shows a name's length in UTF-8 bytes, which is the unit the size limit is counted in.
    const auto bytes = [](const juce::String& text) { return juce::String(text.getNumBytesAsUTF8()); };
    const auto e = juce::String::fromUTF8("\xc3\xa9"); // two bytes in UTF-8
    // 124 two-byte characters plus one ASCII byte make 248 + 1 = 249 bytes, the largest name
    // allowed. 249 plus the six bytes of ".zcvdp" gives 255.
    const auto longest = juce::String::repeatedString(e, 124) + "a";
    const struct
    {
        juce::String typed;
        const char* says; // empty: saved
    } cases[] = {
        {".dot", "start with a dot"},
        {".dot.zcvdp", "start with a dot"},
        {"   ", "more than spaces"},
        {" \t ", "more than spaces"},
        {".zcvdp", "start with a dot"},
        {juce::String::repeatedString("a", 250), "at most 249 bytes"},
        {juce::String::repeatedString(e, 125), "at most 249 bytes"},
        {juce::String::repeatedString("b", 255) + ".zcvdp", "at most 249 bytes"},
        {longest, ""},
        {" Leading space", ""},
    };
    // Guards the arithmetic above: if longest were not exactly 249 bytes, the boundary case would
    // prove nothing.
    ASSERT_EQ(bytes(longest), "249");
    ASSERT_TRUE(folder.createDirectory());
    // An existing file with a refused name, so a refusal that came too late, after overwriting,
    // would show as a changed text.
    ASSERT_TRUE(folder.getChildFile(".dot.zcvdp").replaceWithText("precious"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE("\"" + c.typed + "\" (" + bytes(c.typed) + " bytes)");
        recorder.boxes.clear();
        saveDialogs.clear();
        const auto filesBefore = folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*");
        const auto pathBefore = activePath();

        menu->handleMenuResult(Menu::savePresetAsItem);
        // The typed name goes through getChildFile as it stands, extension and all, just as a
        // user's typed name would.
        saveDialogs.at(0)(folder.getChildFile(c.typed));

        if (juce::String(c.says).isEmpty())
        {
            const auto written = folder.getChildFile(c.typed + ".zcvdp");
            EXPECT_TRUE(recorder.boxes.empty());
            EXPECT_TRUE(written.existsAsFile());
            EXPECT_EQ(activePath(), written.getFullPathName());
            continue;
        }
        EXPECT_EQ(recorder.kinds(), juce::StringArray{"problem"});
        if (!recorder.boxes.empty())
        {
            EXPECT_EQ(recorder.boxes[0].title, "Preset not saved");
            EXPECT_TRUE(recorder.boxes[0].message.contains(c.says)) << recorder.boxes[0].message;
        }
        // A refusal must leave the folder listing unchanged: no new file, no partial file and no
        // folder.
        EXPECT_EQ(folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*"), filesBefore);
        EXPECT_EQ(folder.getChildFile(".dot.zcvdp").loadFileAsString(), "precious");
        EXPECT_EQ(activePath(), pathBefore);
    }
}

TEST_F(PresetMenuTest, CancelledSaveAsChangesNothing)
{
    menu->handleMenuResult(Menu::savePresetAsItem);
    // An empty file is how a cancelled chooser answers: no box, no file, and the path is
    // unchanged.
    saveDialogs.at(0)(juce::File());
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(activePath(), "Black Hole.zcvdp");
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false).size(), 0);
}

TEST_F(PresetMenuTest, FailedWriteIsShownAndTheSlotKeepsItsPath)
{
    // As root every folder is writable: the failures here hold for every user.
    ASSERT_TRUE(folder.getChildFile("Black Hole.zcvdp").createDirectory());
    // A folder sits where the preset file goes. The file therefore "exists", the overwrite
    // question comes first, and the write after YES fails.
    menu->handleMenuResult(Menu::savePresetItem);
    recorder.boxes.at(0).answer(Zemvia::Dialogs::yesButton);
    ASSERT_EQ(recorder.kinds(), juce::StringArray({"confirmOverwrite", "problem"}));
    EXPECT_EQ(recorder.boxes[1].title, "Preset not saved");
    EXPECT_TRUE(recorder.boxes[1].message.contains("Black Hole.zcvdp"));
    EXPECT_EQ(activePath(), "Black Hole.zcvdp");

    recorder.boxes.clear();
    menu->handleMenuResult(Menu::savePresetAsItem);
    // The chosen file already carries the extension, but its parent folder does not exist, so the
    // write fails and the slot keeps "Black Hole.zcvdp".
    saveDialogs.at(0)(user.roots().base().getChildFile("No Such Folder/Mine.zcvdp"));
    EXPECT_EQ(recorder.kinds(), juce::StringArray{"problem"});
    EXPECT_EQ(activePath(), "Black Hole.zcvdp");
}

TEST_F(PresetMenuTest, AnswersArrivingAfterTheMenuIsGoneAreDropped)
{
    const auto existing = folder.getChildFile("Black Hole.zcvdp");
    // An empty file; a size still 0 at the end proves that nothing was written into it.
    ASSERT_TRUE(existing.create());
    menu->handleMenuResult(Menu::savePresetItem);
    menu->handleMenuResult(Menu::savePresetAsItem);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    ASSERT_EQ(saveDialogs.size(), 1u);

    // Both answers are still pending when the menu is destroyed. The callbacks must then do
    // nothing instead of reaching the deleted menu.
    menu.reset();
    recorder.boxes[0].answer(Zemvia::Dialogs::yesButton);
    saveDialogs[0](folder.getChildFile("Late.zcvdp"));

    EXPECT_EQ(existing.getSize(), 0) << "the existing file is untouched";
    EXPECT_FALSE(folder.getChildFile("Late.zcvdp").exists());
    EXPECT_EQ(activePath(), "Black Hole.zcvdp");
}

// The four sizes share one ratio per step for width and height: 750/530 and 919/650 are both about
// 1.41, and X-Large is exactly twice the 530 by 650 base.
TEST_F(PresetMenuTest, SizeItemsResizeTheEditorFromTheFixedBase)
{
    const struct
    {
        int item;
        int width;
        int height;
    } cases[] = {{Menu::smallSizeItem, 375, 460},
                 {Menu::mediumSizeItem, 530, 650},
                 {Menu::largeSizeItem, 750, 919},
                 {Menu::extraLargeSizeItem, 1060, 1300}};
    // A stored default that differs from every case. If a size were derived from it, the size
    // would not match.
    editor.defaultWidth_ = 600;
    editor.defaultHeight_ = 736;
    for (const auto& c : cases)
    {
        menu->handleMenuResult(c.item);
        EXPECT_EQ(editor.getWidth(), c.width) << c.item;
        EXPECT_EQ(editor.getHeight(), c.height) << c.item;
    }
}

// The chosen default must be written to the settings file straight away, not only kept in the
// editor's fields. SettingsFile().read() reads it back from the scratch HOME.
TEST_F(PresetMenuTest, SetCurrentAsDefaultStoresTheEditorsSizeAtOnce)
{
    menu->handleMenuResult(Menu::largeSizeItem);
    menu->handleMenuResult(Menu::setDefaultSizeItem);
    EXPECT_EQ(editor.defaultWidth_, 750);
    EXPECT_EQ(editor.defaultHeight_, 919);
    auto stored = Zemvia::SettingsFile().read();
    EXPECT_EQ(stored.defaultWidth, 750);
    EXPECT_EQ(stored.defaultHeight, 919);

    // In a window with a title bar, a frame and a strip above the editor, as the Standalone app
    // has, the editor's size counts, also after a free resize; the window's would make the next
    // editor grow by the frame.
    juce::Component window;
    // The window is 16 wider and 74 taller than the editor inside it. Storing the window's size
    // would give 816 by 1055 instead of 800 by 981.
    window.setSize(816, 1055);
    window.addAndMakeVisible(editor);
    editor.setBounds(4, 56, 800, 981);
    menu->handleMenuResult(Menu::setDefaultSizeItem);
    window.removeChildComponent(&editor);
    stored = Zemvia::SettingsFile().read();
    EXPECT_EQ(stored.defaultWidth, 800);
    EXPECT_EQ(stored.defaultHeight, 981);
}

// The first round has neither the folder nor the manual. A missing preset folder opens nothing and
// shows no box, while a missing manual shows its own notice.
TEST_F(PresetMenuTest, OpensThePresetFolderTheManualAndTheWebPage)
{
    menu->handleMenuResult(Menu::presetFolderItem);
    menu->handleMenuResult(Menu::userManualItem);
    EXPECT_TRUE(openedFiles.isEmpty()) << "neither the folder nor the manual exists yet";
    EXPECT_EQ(recorder.kinds(), juce::StringArray{"manualNotFound"});

    ASSERT_TRUE(folder.createDirectory());
    const auto manual = Zemvia::userManualsFolder().getChildFile("FondrelCavindel Manual.pdf");
    ASSERT_TRUE(manual.create());
    menu->handleMenuResult(Menu::presetFolderItem);
    menu->handleMenuResult(Menu::userManualItem);
    menu->handleMenuResult(Menu::websiteItem);

    EXPECT_EQ(openedFiles, juce::Array<juce::File>({folder, manual}));
    EXPECT_EQ(openedUrls, juce::StringArray{Zemvia::makerWebsiteUrl});
    EXPECT_TRUE(manual.isAChildOf(user.roots().base()));
}

// The manual the install step puts in place is the file the menu opens: the step's folder under
// /opt (staged here into the scratch shared data) is the folder the menu looks in.
TEST_F(PresetMenuTest, OpensTheManualTheInstallStepPutsInPlace)
{
    // The shared data root is linked as staging/opt, so the install script's DESTDIR=staging place
    // under /opt lands in the folder the menu reads.
    const auto base = user.roots().base();
    const auto built = base.getChildFile("built manual.pdf");
    ASSERT_TRUE(built.replaceWithText("%PDF-1.4 stand-in"));
    const auto shared = user.roots().sharedData();
    ASSERT_TRUE(shared.createDirectory());
    const auto staging = base.getChildFile("staging");
    ASSERT_TRUE(staging.createDirectory());
    ASSERT_TRUE(shared.createSymbolicLink(staging.getChildFile("opt"), false));

    const auto quoted = [](const juce::File& f) { return "'" + f.getFullPathName() + "'"; };
    const auto script = juce::File(CAVINDEL_SOURCE_DIR).getChildFile("tools/install-user-manual.sh");
    // Runs the real install script. "2>&1" merges its error output into the output, and only a
    // zero exit lets the test go on.
    const auto command = "DESTDIR=" + quoted(staging) + " " + quoted(script) + " " + quoted(built) + " 2>&1";
    ASSERT_EQ(std::system(command.toRawUTF8()), 0);

    menu->handleMenuResult(Menu::userManualItem);

    const auto manual = Zemvia::userManualsFolder().getChildFile("FondrelCavindel Manual.pdf");
    EXPECT_EQ(openedFiles, juce::Array<juce::File>({manual}));
    // The opened manual holds the built file's text, so it is the file the script copied and not
    // one made by the test.
    EXPECT_EQ(manual.loadFileAsString(), "%PDF-1.4 stand-in");
    EXPECT_TRUE(recorder.boxes.empty());
}

// Only a regular file counts as the manual; a folder under that name leads to the not-found
// notice.
TEST_F(PresetMenuTest, AFolderNamedLikeTheManualIsNoManual)
{
    ASSERT_TRUE(Zemvia::userManualsFolder().getChildFile("FondrelCavindel Manual.pdf").createDirectory());
    menu->handleMenuResult(Menu::userManualItem);
    EXPECT_TRUE(openedFiles.isEmpty());
    EXPECT_EQ(recorder.kinds(), juce::StringArray{"manualNotFound"});
}

// 0 is what a dismissed popup returns. 11, 12, -1 and the submenu title's ID match no item, so
// none of them may resize, save or open anything.
TEST_F(PresetMenuTest, DismissedMenuAndUnknownItemsDoNothing)
{
    for (const int item : {0, 11, 12, int(Menu::sizeSubMenuTitle), -1})
        menu->handleMenuResult(item);
    EXPECT_TRUE(nothingHappened());
    EXPECT_EQ(editor.getWidth(), 530);
    EXPECT_TRUE(openedUrls.isEmpty());
}

// Every opener fails. Each item must then show a problem box that names its own target, in the
// order in which the items ran.
TEST_F(PresetMenuTest, WithoutAProgramThatOpensThemTheItemsSayWhatDidNotOpen)
{
    menu->shell.openFile = [](const juce::File&) { return false; };
    menu->shell.openUrl = [](const juce::URL&) { return false; };
    ASSERT_TRUE(folder.createDirectory());
    const auto manual = Zemvia::userManualsFolder().getChildFile("FondrelCavindel Manual.pdf");
    ASSERT_TRUE(manual.create());

    menu->handleMenuResult(Menu::presetFolderItem);
    menu->handleMenuResult(Menu::userManualItem);
    menu->handleMenuResult(Menu::websiteItem);

    // The same count as expected is asserted first, so the loop below cannot read past the three
    // entries.
    ASSERT_EQ(recorder.kinds(), juce::StringArray({"problem", "problem", "problem"}));
    const struct
    {
        const char* title;
        juce::String target;
    } expected[] = {{"Could not open the preset folder", folder.getFullPathName()},
                    {"Could not open the user manual", manual.getFullPathName()},
                    {"Could not open the web page", Zemvia::makerWebsiteUrl}};
    for (size_t i = 0; i < recorder.boxes.size(); ++i)
    {
        EXPECT_EQ(recorder.boxes[i].title, expected[i].title);
        EXPECT_EQ(recorder.boxes[i].message, "No program was found that opens it:\n" + expected[i].target);
    }
}

// The kit's real confirmation box on a display of this test program's own.
class PresetMenuOnScreen : public PresetMenuTest
{
protected:
    // Runs the message loop until the first modal component is an AlertWindow on the screen. It
    // returns null if the wait limit passes first.
    static juce::AlertWindow* waitForAlert()
    {
        juce::AlertWindow* alert = nullptr;
        presettest::runMessagesUntil(
            [&]
            {
                auto& modal = *juce::ModalComponentManager::getInstance();
                alert = modal.getNumModalComponents() > 0
                            ? dynamic_cast<juce::AlertWindow*>(modal.getModalComponent(0))
                            : nullptr;
                return alert != nullptr && alert->isShowing();
            });
        return alert;
    }

    // Clicks every text button whose label matches, then runs messages for 50 ms so that the box's
    // callback can run before the test checks files.
    static void press(juce::AlertWindow& alert, const juce::String& text)
    {
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child);
                button != nullptr && button->getButtonText() == text)
                button->triggerClick();
        presettest::runMessages(50);
    }
};

// The test's recorder is replaced by the real dialogs, so the answer comes from the kit's own
// buttons and not from a stored callback.
TEST_F(PresetMenuOnScreen, NoOnTheRealConfirmationNeverOverwrites)
{
    menu->dialogs = Zemvia::PresetDialogs();
    const auto file = folder.getChildFile("Black Hole.zcvdp");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(file.replaceWithText("precious"));

    menu->handleMenuResult(Menu::savePresetItem);
    auto* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getName(), "Black Hole is already exist.");
    press(*alert, "NO");
    EXPECT_EQ(file.loadFileAsString(), "precious");

    menu->handleMenuResult(Menu::savePresetItem);
    alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    press(*alert, "YES");
    // YES writes the current values, whose mix text is "0.58013", over "precious".
    EXPECT_EQ(mixIn(file), "0.58013");
}

TEST_F(PresetMenuOnScreen, ConfirmationAnsweredAfterTheEditorClosedWritesNothing)
{
    menu->dialogs = Zemvia::PresetDialogs();
    const auto file = folder.getChildFile("Black Hole.zcvdp");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(file.replaceWithText("precious"));

    menu->handleMenuResult(Menu::savePresetItem);
    auto* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    // The menu and the list are destroyed while the box is still showing. The YES that follows
    // must find nothing left to write with.
    menu.reset();
    editor.topPanel_.reset();
    press(*alert, "YES");

    EXPECT_EQ(file.loadFileAsString(), "precious");
}

TEST_F(PresetMenuOnScreen, HamburgerOpensThePopupThatClosesWithTheMenu)
{
    // Without a window manager nothing has the focus, and a popup of a process without it
    // closes by itself: the editor takes it, as a click into the host's window would give it.
    editor.addToDesktop(0);
    editor.setVisible(true);
    editor.toFront(true);
    ASSERT_TRUE(presettest::runMessagesUntil([] { return juce::Process::isForegroundProcess(); }));

    auto& desktop = juce::Desktop::getInstance();
    // The popup shows as a new desktop component. Counting them before the click tells when it has
    // opened and closed.
    const int windowsBefore = desktop.getNumComponents();
    const auto popupOpen = [&] { return desktop.getNumComponents() > windowsBefore; };

    menu->getMenuButton().triggerClick();
    ASSERT_TRUE(presettest::runMessagesUntil(popupOpen));
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(presettest::runMessagesUntil([&] { return !popupOpen(); }));
    EXPECT_TRUE(nothingHappened()) << "a dismissed menu does nothing";

    menu->getMenuButton().triggerClick();
    ASSERT_TRUE(presettest::runMessagesUntil(popupOpen));
    // The menu is destroyed with its popup still open, and the popup must close along with it.
    menu.reset();
    EXPECT_TRUE(presettest::runMessagesUntil([&] { return !popupOpen(); }))
        << "the popup closed with the menu";
    editor.removeFromDesktop();
}
} // namespace
