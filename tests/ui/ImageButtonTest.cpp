// The kit's six image buttons: the sizes of their images and what they show in each state.
#include "PaintedPixels.h"

#include "ui/kit/ButtonCopy.h"
#include "ui/kit/ButtonGear.h"
#include "ui/kit/ButtonHamburger.h"
#include "ui/kit/ButtonLogo.h"
#include "ui/kit/ButtonNext.h"
#include "ui/kit/ButtonPrev.h"
#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/kit/LookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using PaintedPixels::near;

// Expected drawn size of the normal, over and down images, in whole units after rounding.
struct ImageSizes
{
    juce::Point<int> normal, over, down;
};

// One button class with its factory and its image sizes with toggle off and on; in the table below
// off and on sizes are equal for every class.
struct ButtonCase
{
    const char* name;
    std::function<std::unique_ptr<juce::DrawableButton>()> make;
    ImageSizes off, on;
};

template <typename ButtonType>
std::function<std::unique_ptr<juce::DrawableButton>()> maker()
{
    return [] { return std::make_unique<ButtonType>(); };
}

// Six classes; Next's down image is the one that differs, 11 wide instead of 12.
const ButtonCase buttons[] = {
    {"Logo", maker<Zemvia::Button::Logo>(), {{30, 30}, {30, 30}, {30, 30}}, {{30, 30}, {30, 30}, {30, 30}}},
    {"Gear", maker<Zemvia::Button::Gear>(), {{30, 30}, {30, 30}, {30, 30}}, {{30, 30}, {30, 30}, {30, 30}}},
    {"Hamburger",
     maker<Zemvia::Button::Hamburger>(),
     {{20, 20}, {20, 20}, {20, 20}},
     {{20, 20}, {20, 20}, {20, 20}}},
    {"Prev", maker<Zemvia::Button::Prev>(), {{12, 14}, {12, 14}, {12, 14}}, {{12, 14}, {12, 14}, {12, 14}}},
    {"Next", maker<Zemvia::Button::Next>(), {{12, 14}, {12, 14}, {11, 14}}, {{12, 14}, {12, 14}, {11, 14}}},
    {"Copy", maker<Zemvia::Button::Copy>(), {{12, 14}, {12, 14}, {12, 14}}, {{12, 14}, {12, 14}, {12, 14}}},
};

// A null or non-composite image gives (0, 0); otherwise the composite's content area is rounded to
// whole units, so a width of 11.6 reads as 12.
juce::Point<int> sizeOf(const juce::Drawable* image)
{
    const auto* composite = dynamic_cast<const juce::DrawableComposite*>(image);
    if (composite == nullptr)
        return {};
    const auto area = composite->getContentArea();
    return {juce::roundToInt(area.getWidth()), juce::roundToInt(area.getHeight())};
}

void expectSizes(const juce::DrawableButton& button, const ImageSizes& sizes, const std::string& what)
{
    EXPECT_EQ(sizeOf(button.getNormalImage()), sizes.normal) << what << " normal";
    EXPECT_EQ(sizeOf(button.getOverImage()), sizes.over) << what << " over";
    EXPECT_EQ(sizeOf(button.getDownImage()), sizes.down) << what << " down";
}

TEST(ImageButtons, ImagesHaveTheirSizesInBothToggleStates)
{
    for (const auto& c : buttons)
    {
        auto button = c.make();
        EXPECT_TRUE(button->getName().isEmpty()) << c.name;
        // Each kit button is built unnamed and fits its images to its bounds.
        EXPECT_EQ(button->getStyle(), juce::DrawableButton::ImageFitted) << c.name;
        expectSizes(*button, c.off, std::string(c.name) + " off");
        // The same sizes are read again with the toggle on, to check the on state's images too.
        button->setToggleState(true, juce::dontSendNotification);
        expectSizes(*button, c.on, std::string(c.name) + " on");
    }
}

TEST(ImageButtons, ClickingDoesNotToggle)
{
    for (const auto& c : buttons)
    {
        auto button = c.make();
        int clicks = 0;
        button->onClick = [&] { ++clicks; };
        // triggerClick posts a message, so the dispatch loop runs for up to 20 ms to deliver it
        // before the count is read.
        button->triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        EXPECT_EQ(clicks, 1) << c.name;
        // After a delivered click the toggle state is still off.
        EXPECT_FALSE(button->getToggleState()) << c.name;
    }
}

// Painted at four times the size of its normal image, filling the button, in the kit's look
// as the editor installs it (an "on" button gets no background).
juce::Image paintInState(juce::DrawableButton& button, juce::Button::ButtonState state, juce::Point<int> size)
{
    // The look-and-feel lives on this stack frame, so it is detached before the function returns
    // and destroys it.
    Zemvia::LookAndFeel laf;
    button.setLookAndFeel(&laf);
    // An edge indent of 0 lets the image fill the whole bounds, e.g. 48 x 56 for a 12 x 14 image.
    button.setEdgeIndent(0);
    button.setBounds(0, 0, size.x * 4, size.y * 4);
    button.setState(state);
    auto image = PaintedPixels::paint(button);
    button.setLookAndFeel(nullptr);
    return image;
}

TEST(ImageButtons, PlainButtonsAreGreyWhiteUnderTheMouseAndFaintWhenPressed)
{
    // The pressed colour is the palette grey at 40% alpha.
    const auto faint = Zemvia::paletteGrey.withAlpha(0.4f);
    const struct
    {
        juce::Button::ButtonState state;
        juce::Colour colour;
    } states[] = {{juce::Button::buttonNormal, Zemvia::paletteGrey},
                  {juce::Button::buttonOver, juce::Colours::white},
                  {juce::Button::buttonDown, faint}};
    for (const auto& c : buttons)
    {
        // The logo has its own colour rules, tested below.
        if (juce::String(c.name) == "Logo")
            continue;
        for (const bool on : {false, true})
            for (const auto& s : states)
            {
                auto button = c.make();
                // The same three colours are expected whether the button is on or off.
                button->setToggleState(on, juce::dontSendNotification);
                const auto image = paintInState(*button, s.state, c.off.normal);
                const auto drawn = PaintedPixels::solidColour(image);
                EXPECT_TRUE(near(drawn, s.colour)) << c.name << (on ? " on" : " off") << " state " << s.state
                                                   << ": " << drawn.toDisplayString(true);
                // More than a fifth of the pixels must be drawn, e.g. over 537 of 2688 for a 48 x
                // 56 paint, so a nearly empty paint in the right colour still fails.
                EXPECT_GT(PaintedPixels::countDrawn(image), image.getWidth() * image.getHeight() / 5)
                    << c.name;
            }
    }
}

// Opaque with red above green by more than 60 and green at least blue, e.g. (230, 120, 40) passes.
bool isWarm(juce::Colour c)
{
    return c.getAlpha() == 255 && c.getRed() > c.getGreen() + 60 && c.getGreen() >= c.getBlue();
}

bool isGrey(juce::Colour c)
{
    // Opaque with all three channels equal.
    return c.getAlpha() == 255 && c.getRed() == c.getGreen() && c.getGreen() == c.getBlue();
}

TEST(ImageButtons, LogoOutlinedThenWarmUnderTheMouseThenGreyWhenPressed)
{
    Zemvia::Button::Logo logo;
    const auto normal = paintInState(logo, juce::Button::buttonNormal, {30, 30});
    const auto over = paintInState(logo, juce::Button::buttonOver, {30, 30});
    const auto down = paintInState(logo, juce::Button::buttonDown, {30, 30});
    // The logo is painted at 120 x 120, four times its 30 x 30 image.
    const int area = 120 * 120;

    // Thin strokes: drawn, grey, and far less than the filled facets.
    EXPECT_TRUE(near(PaintedPixels::solidColour(normal), Zemvia::paletteGrey));
    // The outline must stay under a quarter of 14400, 3600 pixels, while the over and down fills
    // must exceed a third, 4800.
    EXPECT_LT(PaintedPixels::countDrawn(normal), area / 4);
    EXPECT_GT(PaintedPixels::count(over, isWarm), area / 3);
    EXPECT_EQ(PaintedPixels::count(over, isGrey), 0);
    EXPECT_GT(PaintedPixels::count(down, isGrey), area / 3);
    EXPECT_EQ(PaintedPixels::count(down, isWarm), 0);
}

// How much of the drawing lies in the left and the right half: a triangle's flat side is the
// heavy one, so a right-pointing triangle is heavier on the left.
bool pointsRight(const juce::Image& image)
{
    // The heavier half must carry more than 1.5 times the ink of the other, so a near-symmetric
    // drawing passes neither pointsRight nor pointsLeft.
    const int half = image.getWidth() / 2;
    return PaintedPixels::ink(image.getClippedImage({0, 0, half, image.getHeight()})) >
           PaintedPixels::ink(image.getClippedImage({half, 0, half, image.getHeight()})) * 1.5;
}

bool pointsLeft(const juce::Image& image)
{
    const int half = image.getWidth() / 2;
    return PaintedPixels::ink(image.getClippedImage({half, 0, half, image.getHeight()})) >
           PaintedPixels::ink(image.getClippedImage({0, 0, half, image.getHeight()})) * 1.5;
}

TEST(ImageButtons, TrianglesPointTheirWay)
{
    const juce::Button::ButtonState states[] = {juce::Button::buttonNormal, juce::Button::buttonOver,
                                                juce::Button::buttonDown};
    for (const auto state : states)
    {
        // Fresh buttons per state; copy is turned on inside the loop, so each state checks it
        // first off and then on.
        Zemvia::Button::Prev prev;
        Zemvia::Button::Next next;
        Zemvia::Button::Copy copy;
        EXPECT_TRUE(pointsLeft(paintInState(prev, state, {12, 14}))) << "prev, state " << state;
        EXPECT_TRUE(pointsRight(paintInState(next, state, {12, 14}))) << "next, state " << state;
        EXPECT_TRUE(pointsRight(paintInState(copy, state, {12, 14}))) << "copy from A, state " << state;
        // Turning copy on flips its triangle from pointing right to pointing left.
        copy.setToggleState(true, juce::dontSendNotification);
        EXPECT_TRUE(pointsLeft(paintInState(copy, state, {12, 14}))) << "copy from B, state " << state;
    }
}

// The narrower pressed image is fitted into the same bounds: same height, centred.
TEST(ImageButtons, NextPressedImageFitsTheSameBounds)
{
    Zemvia::Button::Next next;
    const auto drawnBounds = [](const juce::Image& image)
    {
        // Starts empty and grows to cover every pixel with any alpha; it stays empty for a blank
        // image.
        juce::Rectangle<int> bounds;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                    bounds =
                        bounds.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : bounds.getUnion({x, y, 1, 1});
        return bounds;
    };
    const auto normal = drawnBounds(paintInState(next, juce::Button::buttonNormal, {12, 14}));
    const auto down = drawnBounds(paintInState(next, juce::Button::buttonDown, {12, 14}));
    // The pressed image keeps the normal image's top and height and lies within its left and right
    // edges.
    EXPECT_EQ(down.getY(), normal.getY());
    EXPECT_EQ(down.getHeight(), normal.getHeight());
    EXPECT_GE(down.getX(), normal.getX());
    EXPECT_LE(down.getRight(), normal.getRight());
}
} // namespace
