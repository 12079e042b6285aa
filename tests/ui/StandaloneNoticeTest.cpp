// The Standalone app's notice strip while the input is muted against feedback: painted as the
// window shows it, with the editor open (whose look is then the default), its buttons must read
// as buttons a user can press, not as greyed-out text on the orange strip.
#include "EditorTestSupport.h"
#include "PaintedPixels.h"

#include "plugin/standalone/StandaloneContent.h"
#include "plugin/standalone/StandaloneTexts.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace editortest;
namespace Texts = Zemvia::Fondrel::StandaloneTexts;

double luminance(juce::Colour c)
{
    const auto channel = [](juce::uint8 v)
    {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.getRed()) + 0.7152 * channel(c.getGreen()) + 0.0722 * channel(c.getBlue());
}

// The contrast ratio of two colours as the accessibility guidelines define it: 1 to 21.
double contrast(juce::Colour a, juce::Colour b)
{
    const auto la = luminance(a), lb = luminance(b);
    return (juce::jmax(la, lb) + 0.05) / (juce::jmin(la, lb) + 0.05);
}

// What an area shows: its most frequent colour (the background), and the pixel that stands out
// most from it (the text).
struct AreaColours
{
    juce::Colour background, text;
};

AreaColours coloursOf(const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt(x, y).getARGB()];
    auto most = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > most->second)
            most = it;

    AreaColours colours{juce::Colour(most->first), juce::Colour(most->first)};
    for (const auto& entry : counts)
        if (contrast(juce::Colour(entry.first), colours.background) >
            contrast(colours.text, colours.background))
            colours.text = juce::Colour(entry.first);
    return colours;
}

class StandaloneNoticeTest : public ::testing::Test, protected EditorTestBase
{
};

TEST_F(StandaloneNoticeTest, TheStripsButtonsAreLegibleButtonsOnTheOrange)
{
    juce::Value muteInput(true);
    Zemvia::Fondrel::StandaloneContent content(processor, muteInput, true, [] {});
    const auto image = PaintedPixels::paint(content);

    int buttons = 0;
    for (auto* child : content.getChildren())
    {
        auto* button = dynamic_cast<juce::TextButton*>(child);
        if (button == nullptr || !button->isVisible())
            continue;
        ++buttons;
        SCOPED_TRACE(button->getButtonText());
        const auto strip = coloursOf(image, button->getBounds().withWidth(2).translated(-3, 0)).background;
        const auto inside = coloursOf(image, button->getBounds());

        EXPECT_GE(contrast(inside.text, inside.background), 4.5) << "text on the button";
        EXPECT_GE(contrast(inside.background, strip), 3.0) << "the button against the strip";
    }
    EXPECT_EQ(buttons, 2);
}

// The settings notice: its own strip, above the muted input's, with a button as legible as
// theirs; the button dismisses it for good, and the content shrinks back to the editor and the
// muted input's strip.
TEST_F(StandaloneNoticeTest, TheSettingsNoticeShowsUntilDismissed)
{
    juce::Value muteInput(true);
    juce::Value notice(juce::String("Settings file not read"));
    Zemvia::Fondrel::StandaloneContent content(
        processor, muteInput, true, [] {}, notice);
    const auto heightWithNotice = content.getHeight();
    const auto image = PaintedPixels::paint(content);

    juce::TextButton* dismiss = nullptr;
    for (auto* child : content.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child);
            button != nullptr && button->getButtonText() == Texts::dismissButton)
            dismiss = button;
    ASSERT_NE(dismiss, nullptr);
    ASSERT_TRUE(dismiss->isVisible());
    const auto strip = coloursOf(image, dismiss->getBounds().withWidth(2).translated(-3, 0)).background;
    const auto inside = coloursOf(image, dismiss->getBounds());
    EXPECT_GE(contrast(inside.text, inside.background), 4.5) << "text on the button";
    EXPECT_GE(contrast(inside.background, strip), 3.0) << "the button against the strip";
    EXPECT_LT(dismiss->getBottom(), 45) << "not the topmost strip";

    dismiss->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(notice.toString(), "");
    EXPECT_FALSE(dismiss->isVisible());
    EXPECT_LT(content.getHeight(), heightWithNotice);
}
} // namespace
