// Settings that cannot be saved are told to the user, once, in one sentence: also when the
// first failure came as the program ended, with no time left to show a box.
#include "EditorTestSupport.h"

#include "ui/editor/SettingsFailureNotice.h"
#include "ui/editor/SettingsFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace editortest;
using Zemvia::SettingsFailureNotice;

// The boxes the notice asks for; a box counts as closed only once the test closes it.
struct BoxRecorder
{
    struct Box
    {
        juce::String title, message;
        std::function<void()> close;
    };

    SettingsFailureNotice::ShowBox show()
    {
        return [this](const juce::String& title, const juce::String& message, std::function<void()> closed) {
            boxes.push_back({title, message, std::move(closed)});
        };
    }

    std::vector<Box> boxes;
};

TEST(SettingsFailureNotice, TellsEachFailureOnceTheUserHasSeen)
{
    BoxRecorder recorder;
    SettingsFailureNotice notice(recorder.show());
    const auto folderInTheWay =
        juce::Result::fail("The settings could not be saved: the folder /x could not be created.");
    const auto fileIsAFolder = juce::Result::fail("The settings could not be saved: /x/y is a folder.");

    notice.report(juce::Result::ok());
    EXPECT_TRUE(recorder.boxes.empty()) << "saved";

    notice.report(folderInTheWay);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Settings not saved");
    EXPECT_EQ(recorder.boxes[0].message, folderInTheWay.getErrorMessage());

    notice.report(folderInTheWay);
    EXPECT_EQ(recorder.boxes.size(), 1u) << "its box is still open";
    recorder.boxes[0].close();
    notice.report(folderInTheWay);
    EXPECT_EQ(recorder.boxes.size(), 1u) << "seen already";

    notice.report(fileIsAFolder);
    ASSERT_EQ(recorder.boxes.size(), 2u) << "another failure is news";
    recorder.boxes[1].close();

    notice.report(juce::Result::ok());
    notice.report(fileIsAFolder);
    EXPECT_EQ(recorder.boxes.size(), 3u) << "failing again after a success is news";
}

class SettingsFailureInEditorTest : public ::testing::Test, protected EditorTestBase
{
protected:
    void SetUp() override { startProgram(); }
    void TearDown() override { SettingsFailureNotice::shared() = SettingsFailureNotice(); }

    // What a program that starts anew knows: nothing has been told yet.
    void startProgram()
    {
        recorder.boxes.clear();
        SettingsFailureNotice::shared() = SettingsFailureNotice(recorder.show());
    }

    // A file where the settings folder belongs: the settings cannot be written.
    static bool breakSettingsFolder()
    {
        const auto folder = Zemvia::SettingsFile::getDefaultFile().getParentDirectory();
        folder.deleteRecursively();
        return folder.getParentDirectory().createDirectory().wasOk() && folder.replaceWithText("in the way");
    }

    static juce::String expectedMessage()
    {
        const auto folder = Zemvia::SettingsFile::getDefaultFile().getParentDirectory();
        return "The settings could not be saved: the folder " + folder.getFullPathName() +
               " could not be created.";
    }

    BoxRecorder recorder;
};

TEST_F(SettingsFailureInEditorTest, AFailureAsTheProgramEndedIsToldWhenTheNextEditorOpens)
{
    // The Standalone app: the window closes, the editor with it, and the program ends before a
    // box could appear.
    auto editor = openEditor();
    EXPECT_TRUE(recorder.boxes.empty());
    ASSERT_TRUE(breakSettingsFolder());
    editor.reset();
    ASSERT_EQ(recorder.boxes.size(), 1u);

    // The next start: the editor tells it as it opens, while it is on the screen, in one
    // sentence.
    startProgram();
    editor = openEditor();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Settings not saved");
    EXPECT_EQ(recorder.boxes[0].message, expectedMessage());

    // Seen: closing the editor does not say it again, nor does the next editor.
    recorder.boxes[0].close();
    editor.reset();
    openEditor().reset();
    EXPECT_EQ(recorder.boxes.size(), 1u);
}
} // namespace
