// The device panel's text buttons as painted: a faint grey body with rounded corners, square
// where the button meets a neighbour, fainter when disabled, and the kit's text font.
#include "WidgetTestSupport.h"

#include "ui/kit/AudioDeviceSettingsPanel.h"
#include "ui/kit/GuiKitHeaderConstants.h"

#include <gtest/gtest.h>

namespace
{
using ButtonLook = Zemvia::AudioDeviceSettingsPanel::TextButtonLookAndFeel;

// Each test gets a fresh look and an 80 by 24 button titled TEST that paints through it, so state
// changed in one test never carries into the next.
class DeviceSelectorButtonLook : public ::testing::Test
{
protected:
    DeviceSelectorButtonLook()
    {
        button.setLookAndFeel(&look);
        button.setSize(80, 24);
    }

    // Clears the button's pointer to the look in the destructor body, before any member is
    // destroyed.
    ~DeviceSelectorButtonLook() override { button.setLookAndFeel(nullptr); }

    ButtonLook look;
    juce::TextButton button{"TEST"};
};

TEST_F(DeviceSelectorButtonLook, FaintGreyBodyWithRoundedCorners)
{
    const auto image = PaintedPixels::paint(button);
    // Pixel (3, 12) is at the left edge halfway down, inside the rounding and clear of the centred
    // title, so it shows the body alone.
    const auto body = image.getPixelAt(3, 12);
    EXPECT_TRUE(PaintedPixels::near(body, Zemvia::paletteGrey.withAlpha(0.2f), 3))
        << body.toDisplayString(true);
    // A body at 0.2 alpha has alpha about 51, so each outermost corner pixel must stay below 25.
    // That only holds if the corners are rounded away.
    EXPECT_LT(image.getPixelAt(0, 0).getAlpha(), body.getAlpha() / 2);
    EXPECT_LT(image.getPixelAt(79, 23).getAlpha(), body.getAlpha() / 2);

    // The text in the palette's grey, over the body.
    EXPECT_GT(PaintedPixels::count(image, [](juce::Colour c) { return c.getAlpha() > 0xc0; }), 10);
}

TEST_F(DeviceSelectorButtonLook, DisabledBodyIsHalfAsStrong)
{
    const auto enabled = PaintedPixels::paint(button).getPixelAt(3, 12).getAlpha();
    button.setEnabled(false);
    const auto disabled = PaintedPixels::paint(button).getPixelAt(3, 12).getAlpha();
    // With an enabled body alpha of 51, the disabled body must come out between 23 and 27.
    EXPECT_NEAR(disabled, enabled / 2, 2);
}

TEST_F(DeviceSelectorButtonLook, CornersAreSquareWhereTheButtonMeetsANeighbour)
{
    // Says which corners should be painted square for one set of connected-edge flags.
    struct Case
    {
        int flags;
        bool topLeftSquare, bottomRightSquare;
    };
    // Connected on the left squares the top-left corner but leaves the bottom-right round.
    // Connected on the bottom does the opposite. Top plus right squares both corners.
    for (const auto& c : {Case{juce::Button::ConnectedOnLeft, true, false},
                          Case{juce::Button::ConnectedOnBottom, false, true},
                          Case{juce::Button::ConnectedOnTop | juce::Button::ConnectedOnRight, true, true}})
    {
        button.setConnectedEdges(c.flags);
        const auto image = PaintedPixels::paint(button);
        const auto body = image.getPixelAt(3, 12).getAlpha();
        // Pixels (1, 1) and (78, 22) lie one pixel inside the corners. A square corner paints them
        // at full body alpha, within 2. A rounded one leaves them fainter.
        EXPECT_EQ(image.getPixelAt(1, 1).getAlpha() >= body - 2, c.topLeftSquare) << c.flags;
        EXPECT_EQ(image.getPixelAt(78, 22).getAlpha() >= body - 2, c.bottomRightSquare) << c.flags;
    }
}

TEST_F(DeviceSelectorButtonLook, TextInTheKitsTextFont)
{
    // Only a button height of 24 is checked here: it must give a 14-pixel font with 0.05 extra
    // kerning in the kit's face and style.
    const auto font = look.getTextButtonFont(button, 24);
    const auto kitFont = Zemvia::LookAndFeel::getTextFont();
    EXPECT_EQ(font.getTypefaceName(), kitFont.getTypefaceName());
    EXPECT_EQ(font.getTypefaceStyle(), kitFont.getTypefaceStyle());
    EXPECT_FLOAT_EQ(font.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ(font.getExtraKerningFactor(), 0.05f);
}
} // namespace
