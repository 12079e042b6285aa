// The editor's settings file replaced by a named pipe: the editor opens with its default
// settings instead of waiting in the read for a writer that never comes (before, it never
// appeared, and the host's window with it).
#include "EditorTestSupport.h"
#include "common/WaitFor.h"
#include "ui/editor/SettingsFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class EditorSettingsPipe : public ::testing::Test, protected editortest::EditorTestBase
{
protected:
    // Where the program has a screen, the refused settings file is told in a box; closed here so
    // that it takes no clicks meant for the windows of later tests.
    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        testwait::waitFor(
            [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
    }
};
} // namespace

TEST_F(EditorSettingsPipe, TheEditorOpensWithoutWaitingOnThePipe)
{
    const auto pipe = Zemvia::SettingsFile::getDefaultFile();
    ASSERT_TRUE(pipe.getParentDirectory().createDirectory().wasOk());
    ASSERT_EQ(::mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);

    // Far longer than opening an editor takes; then a writer that opens and closes the pipe lets
    // a reader stuck in open() go, so that the test fails instead of hanging.
    std::atomic<bool> opened{false};
    std::atomic<bool> waited{false};
    std::thread watchdog(
        [&]
        {
            for (int step = 0; step < 300 && !opened; ++step)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            while (!opened)
            {
                waited = true;
                const auto writer = ::open(pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    auto editor = openEditor();
    opened = true;
    watchdog.join();

    EXPECT_FALSE(waited) << "the editor waited on the settings pipe";
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(editor->getWidth(), 0);
}
