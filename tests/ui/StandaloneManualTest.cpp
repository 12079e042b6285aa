// The user manual's part about the Standalone app names its menu items, buttons and notices as
// the app shows them: the texts are read from where the app defines them.
#include "UserManualSource.h"

#include "plugin/standalone/StandaloneTexts.h"

#include <gtest/gtest.h>

namespace
{
namespace Texts = Zemvia::Fondrel::StandaloneTexts;

TEST(StandaloneManual, NamesTheAppsItemsAndButtonsAsTheAppShowsThem)
{
    const auto section = UserManualSource::section("The Standalone app");
    ASSERT_TRUE(section.isNotEmpty()) << "the manual has no section on the Standalone app";
    const auto quoted = UserManualSource::quotedNames(section);

    // What a user looks for: each of these, word for word.
    const juce::StringArray shown{Texts::optionsButton,  Texts::audioSettingsItem, Texts::saveStateItem,
                                  Texts::loadStateItem,  Texts::resetItem,         Texts::mutedNotice,
                                  Texts::settingsButton, Texts::unmuteButton,      Texts::muteSwitch,
                                  Texts::dismissButton};
    for (const auto& text : shown)
        EXPECT_TRUE(quoted.contains(text)) << "the manual does not name \"" << text << "\"";

    // And nothing the app does not show.
    for (const auto& name : quoted)
        EXPECT_TRUE(shown.contains(name)) << "the app shows no \"" << name << "\"";
}
} // namespace
