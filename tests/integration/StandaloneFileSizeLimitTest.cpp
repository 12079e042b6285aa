// The Standalone app under a file-size limit (ulimit -f, prlimit --fsize): saving a preset larger
// than the limit fails as on a full disk. The app lives on, says so, and leaves no part-written
// file in the preset folder.
#include "StandaloneOnScreen.h"

#include <csignal>

#include <sys/resource.h>

namespace
{
using namespace standalone_screen;

class StandaloneUnderFileSizeLimitOnScreen : public StandaloneOnScreen
{
protected:
    void SetUp() override
    {
        // The signal as a user's shell leaves it: ignored here, the app would inherit that.
        std::signal(SIGXFSZ, SIG_DFL);
        StandaloneOnScreen::SetUp();
    }

    // Set on the running app, not before it starts: the audio libraries create shared files of
    // the whole machine as the app starts, which a limit would leave half-made for every program.
    bool limitFileSize(rlim_t bytes)
    {
        rlimit limit{};
        if (::prlimit(app.pid(), RLIMIT_FSIZE, nullptr, &limit) != 0)
            return false;
        limit.rlim_cur = bytes;
        return ::prlimit(app.pid(), RLIMIT_FSIZE, &limit, nullptr) == 0;
    }
};

TEST_F(StandaloneUnderFileSizeLimitOnScreen, SavePresetAsShowsTheFailureAndLeavesNoTemporaryFile)
{
    const auto presets = home.folder().getChildFile("Documents/Zemvia/Presets/FondrelCavindel");
    // Smaller than any preset.
    ASSERT_TRUE(limitFileSize(1024));

    // The preset menu, its second item "Save Preset As...", and a new name in the dialog.
    clickAt(presetMenuButton());
    juce::String menu;
    juce::Rectangle<int> area;
    ASSERT_NO_FATAL_FAILURE(waitForPaintedMenu(menu, area));
    ASSERT_NO_FATAL_FAILURE(stepDownInMenu(menu, 2));
    ASSERT_TRUE(input.pressKey("Return"));
    ASSERT_NO_FATAL_FAILURE(nameFileInDialog("Save", "Limited", 1));

    EXPECT_TRUE(input.waitForNudging(
        [&] { return !app.isRunning() || findShownWindow("Preset not saved").isNotEmpty(); }));
    ASSERT_TRUE(app.isRunning()) << "the app ended (status " << app.exitStatus() << "): " << app.output();
    EXPECT_TRUE(findShownWindow("Preset not saved").isNotEmpty());
    // Hidden files too: the temporary file's name starts with a dot.
    juce::StringArray left;
    for (const auto& file : presets.findChildFiles(juce::File::findFilesAndDirectories, false))
        left.add(file.getFileName());
    EXPECT_TRUE(left.isEmpty()) << left.joinIntoString(", ");
}
} // namespace
