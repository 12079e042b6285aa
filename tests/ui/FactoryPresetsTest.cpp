// Installing the factory presets into the user's preset folder: once per user, never over a
// file the user has, and safe from symbolic links that lead round in circles.
#include "common/ScratchFolderRoots.h"
#include "product/ProductFolders.h"
#include "ui/editor/EditorSettings.h"
#include "ui/editor/SettingsFile.h"
#include "ui/presets/FactoryPresetInstaller.h"

#include <gtest/gtest.h>

namespace
{
using Zemvia::FactoryPresetInstaller;

// Tests FactoryPresetInstaller under scratch folder roots. Factory presets live in a version
// folder and an "All" folder inside the shared-data tree. installFactoryPresets(force, flag)
// copies them into the user preset folder and updates the caller's copied flag in place. The
// fixture creates folders, files and symbolic links, and reads the user folder back as one sorted
// string without following links, so each test compares a single string. EditorSettings runs the
// same install while keeping the flag in the settings file between editors.
class FactoryPresetsTest : public ::testing::Test
{
protected:
    juce::File versionFolder() const { return FactoryPresetInstaller::getVersionPresetsFolder(); }
    juce::File allFolder() const { return FactoryPresetInstaller::getAllPresetsFolder(); }
    // The last test checks that the folder is absent through this call, so with false it does not
    // create the folder.
    juce::File userFolder() const { return Zemvia::getUserPresetFolder(false); }

    static void addPreset(const juce::File& folder, const juce::String& name, const juce::String& text)
    {
        // An ASSERT in a void helper ends only the helper, not the test, so a failed setup shows
        // up as this failure followed by later ones.
        ASSERT_TRUE(folder.createDirectory().wasOk());
        ASSERT_TRUE(folder.getChildFile(name).replaceWithText(text));
    }

    static void link(const juce::File& target, const juce::File& linkFile)
    {
        // The second argument false means an existing entry at linkFile is not overwritten, so a
        // name clash fails here.
        ASSERT_TRUE(target.createSymbolicLink(linkFile, false)) << linkFile.getFullPathName();
    }

    // Every entry below folder, relative and sorted, with links listed but never followed.
    static juce::String listing(const juce::File& folder)
    {
        juce::StringArray names;
        // Recursive, but links are never followed, so the looping links in the link test cannot
        // make the listing itself run forever.
        for (const auto& entry : juce::RangedDirectoryIterator(
                 folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
            names.add(entry.getFile().getRelativePathFrom(folder));
        // Case-sensitive sort, so the order is fixed: "Bass" comes before "Black Hole" because 'a'
        // sorts before 'l'.
        names.sort(false);
        return names.joinIntoString(", ");
    }

    ScratchFolderRoots roots_;
};

TEST_F(FactoryPresetsTest, FactoryFoldersLieInTheSharedDataFolder)
{
    const auto base = roots_.sharedData().getChildFile("Zemvia/Default Presets/FondrelCavindel");
    EXPECT_EQ(versionFolder(), base.getChildFile("Ver.1.0.0"));
    EXPECT_EQ(allFolder(), base.getChildFile("All"));
}

TEST_F(FactoryPresetsTest, WhenTheFolderAndTheFlagSayWhatIsCopied)
{
    struct Case
    {
        const char* what;
        bool haveVersion, haveAll, haveUserFolder, flagBefore, force;
        const char* expectedFiles;
        bool flagAfter;
    };
    // Each row gives the folders present, the flag before the call, and force, then the expected
    // user-folder listing and flag afterwards. For example, with no version folder and no user
    // folder, the "All" presets are copied but the flag stays false, since the version's own
    // presets were not installed.
    const Case cases[] = {
        {"first run: the version's presets", true, true, false, false, false, "Version.zcvdp", true},
        {"already copied: nothing, even with the folder gone", true, true, false, true, false, "", true},
        {"no version folder, no user folder: all", false, true, false, false, false, "All.zcvdp", false},
        {"no version folder, a user folder: nothing", false, true, true, false, false, "", false},
        {"forced after copying: again", true, false, false, true, true, "Version.zcvdp", true},
        {"forced with no version folder: all", false, true, true, true, true, "All.zcvdp", false},
        {"nothing installed", false, false, false, false, false, "", false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Wiping the whole base makes each case start from empty folders; the flag is per case, so
        // nothing carries over between rows.
        roots_.base().deleteRecursively();
        if (c.haveVersion)
            addPreset(versionFolder(), "Version.zcvdp", "v");
        if (c.haveAll)
            addPreset(allFolder(), "All.zcvdp", "a");
        if (c.haveUserFolder)
        {
            ASSERT_TRUE(userFolder().createDirectory().wasOk());
        }

        bool flag = c.flagBefore;
        FactoryPresetInstaller::installFactoryPresets(c.force, flag);
        EXPECT_EQ(flag, c.flagAfter);
        // An empty string means the listing found no entries at all.
        EXPECT_EQ(listing(userFolder()), c.expectedFiles);
    }
}

TEST_F(FactoryPresetsTest, UsersOwnFilesAreNeverReplaced)
{
    addPreset(versionFolder(), "Black Hole.zcvdp", "factory black hole");
    addPreset(versionFolder(), "Init.zcvdp", "factory init");
    addPreset(versionFolder().getChildFile("Bass"), "Deep.zcvdp", "factory deep");
    addPreset(userFolder(), "Black Hole.zcvdp", "my black hole");
    addPreset(userFolder().getChildFile("Bass"), "Deep.zcvdp", "my deep");

    bool flag = false;
    // Forced with the flag down: the copy runs, and the assertions below show that existing user
    // files are skipped rather than replaced.
    FactoryPresetInstaller::installFactoryPresets(true, flag);

    EXPECT_TRUE(flag);
    EXPECT_EQ(userFolder().getChildFile("Black Hole.zcvdp").loadFileAsString(), "my black hole");
    EXPECT_EQ(userFolder().getChildFile("Bass/Deep.zcvdp").loadFileAsString(), "my deep");
    // Init had no user copy, so the factory one arrives beside the user's own files.
    EXPECT_EQ(userFolder().getChildFile("Init.zcvdp").loadFileAsString(), "factory init");
    // Complete files only: no temporary file is left beside them.
    EXPECT_EQ(listing(userFolder()), "Bass, Bass/Deep.zcvdp, Black Hole.zcvdp, Init.zcvdp");
}

TEST_F(FactoryPresetsTest, AnIncompleteCopyLeavesTheFlagDownAndTheNextEditorFinishesIt)
{
    addPreset(versionFolder(), "Init.zcvdp", "factory init");
    addPreset(versionFolder().getChildFile("Bass"), "Deep.zcvdp", "factory deep");
    // The user keeps a file named like the factory sub-folder: it stays, and that folder's presets
    // cannot arrive.
    addPreset(userFolder(), "Bass", "my notes");

    bool flag = false;
    FactoryPresetInstaller::installFactoryPresets(false, flag);
    // The flag stays down because Bass/Deep.zcvdp could not be placed, even though Init was
    // copied.
    EXPECT_FALSE(flag);
    EXPECT_EQ(userFolder().getChildFile("Bass").loadFileAsString(), "my notes");
    EXPECT_TRUE(userFolder().getChildFile("Init.zcvdp").existsAsFile());

    // With the blocking file gone, an unforced second call with the flag still down copies the
    // missing preset and raises the flag.
    ASSERT_TRUE(userFolder().getChildFile("Bass").deleteFile());
    FactoryPresetInstaller::installFactoryPresets(false, flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(userFolder().getChildFile("Bass/Deep.zcvdp").loadFileAsString(), "factory deep");
}

TEST_F(FactoryPresetsTest, LinksAreFollowedButNeverRoundInCircles)
{
    addPreset(versionFolder(), "Init.zcvdp", "init");
    // A real folder elsewhere, reached through a link: its presets come along.
    const auto extra = roots_.base().getChildFile("Extra Presets");
    addPreset(extra, "Extra.zcvdp", "extra");
    link(extra, versionFolder().getChildFile("Extra"));
    // Links back up the tree, to the folder itself, and into the user's folder.
    link(versionFolder(), versionFolder().getChildFile("Self"));
    link(versionFolder().getParentDirectory(), versionFolder().getChildFile("Up"));
    link(userFolder(), versionFolder().getChildFile("Mine"));
    link(extra, extra.getChildFile("Again"));

    bool flag = false;
    FactoryPresetInstaller::installFactoryPresets(false, flag);

    EXPECT_TRUE(flag);
    // "Up" is a folder of its own whose only content leads back into the copy: it stays empty.
    EXPECT_EQ(listing(userFolder()), "Extra, Extra/Extra.zcvdp, Init.zcvdp, Up");
}

TEST_F(FactoryPresetsTest, EditorLifecycleCopiesOnceAndRemembersIt)
{
    addPreset(versionFolder(), "Black Hole.zcvdp", "factory");

    {
        // Scoped so this settings object is gone before the file is read back, showing that
        // writeSettings alone persisted the values.
        Zemvia::EditorSettings editor;
        editor.readSettings();
        EXPECT_FALSE(editor.v100Copied_);
        EXPECT_EQ(editor.defaultWidth_, 530);
        EXPECT_EQ(editor.defaultHeight_, 650);
        editor.installFactoryPresets(false);
        EXPECT_TRUE(editor.v100Copied_);
        ASSERT_TRUE(editor.writeSettings().wasOk());
    }
    // The values are the copied flag, the default width and the default height.
    const Zemvia::SettingsFile::Values written{true, 530, 650};
    EXPECT_EQ(Zemvia::SettingsFile().read(), written);

    // The user deletes the presets; the next editor knows they were installed and leaves it.
    ASSERT_TRUE(userFolder().deleteRecursively());
    Zemvia::EditorSettings next;
    // Reads the copied flag as true, so the unforced install below copies nothing and the deleted
    // folder stays gone.
    next.readSettings();
    next.installFactoryPresets(false);
    EXPECT_FALSE(userFolder().exists());

    // Only an explicit request recreates the user folder, and it comes back empty.
    EXPECT_TRUE(next.createUserPresetFolder().wasOk());
    EXPECT_TRUE(userFolder().isDirectory());
}
} // namespace
