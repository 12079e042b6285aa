// The per-user settings file: where it lies, what a write leaves on disk, and what reading makes
// of every kind of file a user's disk may hold.
#include "ui/editor/SettingsFile.h"
#include "common/ScratchFolderRoots.h"
#include "product/RefusedFile.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Zemvia::SettingsFile;
using Values = SettingsFile::Values;

// The result read() must give whenever it finds nothing usable, compared whole with operator==
// against what read() returns.
const Values defaults{};

// Puts the XML declaration in front of a body, so a case's text starts like a written file; the
// body itself may be malformed on purpose.
juce::String document(const juce::String& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
}

// Builds a complete document with the flag true and both sizes as raw attribute text, so a case
// differs only in how read() parses and limits the sizes; for example sizes("-20", "0") reads back
// as {true, 375, 460}.
juce::String sizes(const juce::String& width, const juce::String& height)
{
    return document("<zemviaPluginProperty><PluginProperties defaultWidth=\"" + width +
                    "\" defaultHeight=\"" + height +
                    "\"/><PresetProperties v100Copied=\"true\"/></zemviaPluginProperty>");
}

class SettingsFileTest : public ::testing::Test
{
protected:
    // EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
    // returns a value; the folder is created first because under fresh scratch roots it need not
    // exist, and a new SettingsFile reads so no state carries over.
    Values readText(const juce::String& text) const
    {
        EXPECT_TRUE(file().getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE(file().replaceWithText(text, false, false, "\n"));
        return SettingsFile().read();
    }

    juce::File file() const { return SettingsFile::getDefaultFile(); }

    // One per test; the first test shows the default file resolves under roots_.documents(), so
    // each test starts from its own folder.
    ScratchFolderRoots roots_;
};

TEST_F(SettingsFileTest, LivesInTheMakersSettingsFolderInTheUsersDocuments)
{
    EXPECT_EQ(file(), roots_.documents().getChildFile("Zemvia/Settings/FondrelCavindel.setting"));
    // Reading with no file gives the defaults and, as the next line checks, creates nothing on
    // disk.
    EXPECT_EQ(SettingsFile().read(), defaults); // no file yet
    EXPECT_FALSE(file().exists());
}

TEST_F(SettingsFileTest, WrittenValuesReadBackAndTheDocumentHasTheKnownLayout)
{
    // Every value differs from what the fallbacks give, so reading them back proves they came from
    // the file.
    const Values values{true, 750, 919};
    ASSERT_TRUE(SettingsFile().write(values).wasOk());
    EXPECT_EQ(SettingsFile().read(), values);

    // Parsed directly rather than through read(), so the on-disk layout is checked on its own.
    const auto xml = juce::parseXML(file());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "zemviaPluginProperty");
    const auto* plugin = xml->getChildByName("PluginProperties");
    ASSERT_NE(plugin, nullptr);
    // Checked by index: width must be the first attribute and height the second.
    EXPECT_EQ(plugin->getAttributeName(0), "defaultWidth");
    EXPECT_EQ(plugin->getAttributeValue(0), "750");
    EXPECT_EQ(plugin->getAttributeName(1), "defaultHeight");
    EXPECT_EQ(plugin->getAttributeValue(1), "919");
    ASSERT_NE(xml->getChildByName("PresetProperties"), nullptr);
    EXPECT_EQ(xml->getChildByName("PresetProperties")->getStringAttribute("v100Copied"), "true");
    EXPECT_TRUE(file().loadFileAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // A later write replaces the whole file and leaves no temporary file beside it.
    ASSERT_TRUE(SettingsFile().write(defaults).wasOk());
    EXPECT_EQ(SettingsFile().read(), defaults);
    // Exactly one entry in the folder, the settings file itself; anything a write left beside it
    // would make two.
    EXPECT_EQ(file().getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST_F(SettingsFileTest, ReadsWhatTheFileSaysAndFallsBackPerValue)
{
    struct Case
    {
        const char* what;
        juce::String text;
        Values expected;
    };
    // Each value falls back on its own: the root's name is not checked, a missing PresetProperties
    // gives false, a missing size gives 530 wide or 650 high, "yes", "1" and "true" all count as
    // true, and sizes are held to 375..1060 wide and 460..1300 high, so 5000 becomes 1060 and a
    // height too large for any int still becomes 1300 instead of falling back.
    const Case cases[] = {
        {"another root name",
         document("<other><PluginProperties defaultWidth=\"600\" defaultHeight=\"700\"/>"
                  "<PresetProperties v100Copied=\"yes\"/></other>"),
         {true, 600, 700}},
        {"no preset properties",
         document("<r><PluginProperties defaultWidth=\"600\" defaultHeight=\"700\"/></r>"),
         {false, 600, 700}},
        {"no plug-in properties", document("<r><PresetProperties v100Copied=\"1\"/></r>"), {true, 530, 650}},
        {"flag false", document("<r><PresetProperties v100Copied=\"false\"/></r>"), {false, 530, 650}},
        {"one size missing", document("<r><PluginProperties defaultHeight=\"800\"/></r>"), {false, 530, 800}},
        {"sizes below the editor's range", sizes("-20", "0"), {true, 375, 460}},
        {"sizes above the editor's range", sizes("5000", "99999999999999999999999"), {true, 1060, 1300}},
        {"sizes at the limits", sizes("375", "1300"), {true, 375, 1300}},
        {"sizes that are no whole numbers", sizes("wide", "700.5"), {true, 530, 650}},
        {"empty sizes", sizes("", " "), {true, 530, 650}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // readText rewrites the file for every case, so no case sees another's file.
        EXPECT_EQ(readText(c.text), c.expected);
    }
}

TEST_F(SettingsFileTest, DamagedFilesGiveTheDefaults)
{
    // createXml builds the same document a write produces, giving a known-good text to cut short.
    const auto valid = SettingsFile::createXml({true, 750, 919}).toString();
    const auto closing = valid.indexOf("</zemviaPluginProperty>");
    // indexOf gives -1 when the tag is absent, so this also proves the closing tag is there.
    ASSERT_GT(closing, 0);

    // Cut short anywhere before the root closes, as after a crash or a full disk.
    for (int length = 0; length < closing; ++length)
    {
        SCOPED_TRACE("first " + juce::String(length) + " characters");
        // ASSERT stops at the first failing length instead of reporting hundreds; length 0 covers
        // an empty file.
        ASSERT_EQ(readText(valid.substring(0, length)), defaults);
    }

    // An unclosed element, a DOCTYPE with an internal entity the settings depend on, and valid
    // settings followed by 8000 comments of 16 characters each; all must give the defaults.
    const juce::String garbage[] = {
        "not xml at all",
        "<<<>>>",
        document("<r><PluginProperties defaultWidth=\"750\"></r>"),
        document("<!DOCTYPE r [<!ENTITY w \"750\">]><r><PluginProperties defaultWidth=\"&w;\"/></r>"),
        sizes("750", "919") + juce::String::repeatedString("<!-- padding -->", 8000),
    };
    for (const auto& text : garbage)
    {
        SCOPED_TRACE(text.substring(0, 60));
        EXPECT_EQ(readText(text), defaults);
    }

    // Bytes that are not text at all.
    const unsigned char bytes[] = {0xff, 0xfe, 0x00, 0x3c, 0xc3, 0x28, 0x80, 0x00};
    // The folder exists already, from the readText calls above.
    ASSERT_TRUE(file().replaceWithData(bytes, sizeof(bytes)));
    EXPECT_EQ(SettingsFile().read(), defaults);

    // A folder where the file should be.
    ASSERT_TRUE(file().deleteFile());
    // The file removed and a directory made under the same name.
    ASSERT_TRUE(file().createDirectory().wasOk());
    EXPECT_EQ(SettingsFile().read(), defaults);
}

TEST_F(SettingsFileTest, FailedWritesAreReportedAndDestroyNothing)
{
    // A folder of the user's where the file would go.
    ASSERT_TRUE(file().getChildFile("keep.txt").create().wasOk());
    // The settings path is now a folder holding keep.txt; write must fail and the user's file
    // inside must remain.
    EXPECT_TRUE(SettingsFile().write({true, 750, 919}).failed());
    EXPECT_TRUE(file().getChildFile("keep.txt").existsAsFile());

    // A file where the settings folder would go.
    ASSERT_TRUE(file().getParentDirectory().deleteRecursively());
    // The settings folder's own path is now a plain file, so the folder cannot be made.
    ASSERT_TRUE(file().getParentDirectory().replaceWithText("not a folder"));
    EXPECT_TRUE(SettingsFile().write({true, 750, 919}).failed());
    // The write did not replace or remove that file.
    EXPECT_EQ(file().getParentDirectory().loadFileAsString(), "not a folder");
}
TEST_F(SettingsFileTest, TheLongestNameTheDiskTakesIsWritten)
{
    const auto folder = file().getParentDirectory();
    const auto longest =
        folder.getChildFile(juce::String::repeatedString("s", 242) + ".setting"); // 250 bytes
    ASSERT_TRUE(folder.createDirectory().wasOk());
    // A SettingsFile given an explicit path instead of the default one.
    const SettingsFile settings(longest);
    const Values values{true, 750, 919};
    const auto written = settings.write(values);
    ASSERT_TRUE(written.wasOk()) << written.getErrorMessage();
    EXPECT_EQ(settings.read(), values);
    // One entry only: the write left nothing but the named file.
    EXPECT_EQ(folder.findChildFiles(juce::File::findFilesAndDirectories, false).size(), 1);
}

// A file the reader refuses is kept aside as it was before the defaults are written, and the
// reader says where; one that cannot be kept aside is never written over.
TEST_F(SettingsFileTest, RefusedFilesAreKeptAsideNotWrittenOver)
{
    // The root followed by 5000 unclosed nested elements, a text read() refuses.
    const auto deep = document("<zemviaPluginProperty>" + juce::String::repeatedString("<b>", 5000));
    struct Case
    {
        const char* what;
        std::function<bool(const juce::File&)> make;
        std::function<bool(const juce::File&)> isKept;
    };
    // lstat, not stat, so a symbolic link is judged as the link and not as what it points to.
    const auto isFifo = [](const juce::File& f)
    {
        struct stat info;
        return ::lstat(f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO(info.st_mode);
    };
    const Case cases[] = {
        {"deep nesting", [&](const juce::File& f) { return f.replaceWithText(deep, false, false, "\n"); },
         [&](const juce::File& f) { return f.loadFileAsString() == deep; }},
        {"a named pipe",
         [](const juce::File& f) { return ::mkfifo(f.getFullPathName().toRawUTF8(), 0600) == 0; }, isFifo},
        {"a link to a device",
         [](const juce::File& f) { return juce::File("/dev/zero").createSymbolicLink(f, false); },
         [](const juce::File& f)
         { return f.isSymbolicLink() && f.getLinkedTarget() == juce::File("/dev/zero"); }},
    };
    ASSERT_TRUE(file().getParentDirectory().createDirectory().wasOk());
    // The first kept-copy name; each case expects the refused file to end up there.
    const auto aside = Zemvia::RefusedFile::copyName(file(), 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make(file()));
        juce::String notice;
        // Passing a string asks read() for a notice, which must name the kept copy's path.
        EXPECT_EQ(SettingsFile().read(&notice), defaults);
        EXPECT_TRUE(notice.contains(aside.getFullPathName())) << notice;
        EXPECT_TRUE(c.isKept(aside));
        EXPECT_TRUE(SettingsFile().write({true, 750, 919}).wasOk());
        // The write that follows leaves the kept copy as it was.
        EXPECT_TRUE(c.isKept(aside));
        ASSERT_TRUE(aside.deleteFile());
        // Both removed so the next case again finds copy 1 free.
        ASSERT_TRUE(file().deleteFile());
    }

    // Every name for a kept copy taken: the file stays, and no write goes over it.
    for (int n = 1; n <= Zemvia::RefusedFile::maxCopies; ++n)
        ASSERT_TRUE(Zemvia::RefusedFile::copyName(file(), n).replaceWithText("kept before"));
    ASSERT_TRUE(file().replaceWithText(deep, false, false, "\n"));
    EXPECT_EQ(SettingsFile().read(), defaults);
    // With nowhere to keep the refused file, write fails and the file keeps its text.
    EXPECT_TRUE(SettingsFile().write({true, 750, 919}).failed());
    EXPECT_EQ(file().loadFileAsString(), deep);
}
} // namespace
