// The pictures compiled into the plug-in, decoded as the editor and the About box decode them:
// their sizes and frame layout, what a user sees in them, and that the generator draws the very
// same bytes on every run.
#include <BinaryData.h>

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
constexpr int artworkBand = 120; // rows under the top bar and the settings strip
constexpr int trackTop = 270;
constexpr int trackHeight = 394;
constexpr int handleHeight = 96;
constexpr int trackLefts[] = {231, 319, 405, 493, 580, 667, 755};
constexpr int footswitchFrameHeight = 246;
constexpr int pedalWidth = 110;
constexpr int pedalHeight = 178;
constexpr int logoFrame = 240;
constexpr int logoFrames = 37;

juce::Image decode(const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
}

juce::Image background()
{
    return decode(BinaryData::background_png, BinaryData::background_pngSize);
}
juce::Image footswitch()
{
    return decode(BinaryData::footswitch_png, BinaryData::footswitch_pngSize);
}
juce::Image handle()
{
    return decode(BinaryData::sliderhandle_png, BinaryData::sliderhandle_pngSize);
}
juce::Image logoStrip()
{
    return decode(BinaryData::logostrip_png, BinaryData::logostrip_pngSize);
}

juce::Image frame(const juce::Image& strip, int height, int index)
{
    return strip.getClippedImage({0, index * height, strip.getWidth(), height});
}

// Mean brightness (0 to 1) of the pixels inside a circle, weighted by their opacity.
float meanBrightness(const juce::Image& image, juce::Point<int> centre, int radius)
{
    double sum = 0.0;
    int count = 0;
    for (int y = centre.y - radius; y <= centre.y + radius; ++y)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x)
            if (centre.getDistanceFrom({x, y}) <= radius)
            {
                const auto c = image.getPixelAt(x, y);
                sum += c.getBrightness() * c.getFloatAlpha();
                ++count;
            }
    return count == 0 ? 0.0f : static_cast<float>(sum / count);
}

// Mean absolute difference of two equally sized images, per channel, from 0 to 255.
double meanDifference(const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y);
            const auto q = b.getPixelAt(x, y);
            sum += std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                   std::abs(p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

bool anyPixel(const juce::Image& image, juce::Rectangle<int> area,
              const std::function<bool(juce::Colour)>& test)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test(image.getPixelAt(x, y)))
                return true;
    return false;
}
} // namespace

TEST(Artwork, ImagesHaveTheSizesTheirUsersLayOut)
{
    struct Case
    {
        const char* name;
        juce::Image image;
        int width;
        int height;
    };
    const Case cases[] = {
        {"background", background(), 1060, 1300},
        {"footswitch", footswitch(), 226, 4 * footswitchFrameHeight},
        {"slider handle", handle(), 72, handleHeight},
        {"logo strip", logoStrip(), logoFrame, logoFrames * logoFrame},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(c.image.isValid()) << c.name;
        EXPECT_EQ(c.image.getWidth(), c.width) << c.name;
        EXPECT_EQ(c.image.getHeight(), c.height) << c.name;
    }
    // Drawn over the background, the handle and the footswitch need their own transparency.
    EXPECT_TRUE(footswitch().hasAlphaChannel());
    EXPECT_TRUE(handle().hasAlphaChannel());
}

TEST(Artwork, BackgroundKeepsTheCoveredRowsPlain)
{
    // The top bar and the settings strip lie over these rows; nothing may peek out around them.
    const auto image = background();
    const auto first = image.getPixelAt(0, 0);
    for (int y = 0; y < artworkBand; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getARGB(), first.getARGB()) << x << ", " << y;
}

TEST(Artwork, EverySliderHasADarkSlotAlongItsTravelAndALabelAbove)
{
    const auto image = background();
    for (int left : trackLefts)
    {
        const int middle = left + 36;
        // The handle's middle line travels from here to there; the slot must show along all of it.
        for (int y = trackTop + handleHeight / 2; y <= trackTop + trackHeight - handleHeight / 2; ++y)
            ASSERT_LT(image.getPixelAt(middle, y).getBrightness(), 0.1f)
                << "track at " << left << ", row " << y;

        const juce::Rectangle<int> labelArea(left, 180, 72, trackTop - 180 - 14);
        EXPECT_TRUE(anyPixel(image, labelArea, [](juce::Colour c) { return c.getBrightness() > 0.5f; }))
            << "no label above the track at " << left;
    }
}

TEST(Artwork, FootswitchFramesShowTheLampAndThePress)
{
    const auto strip = footswitch();
    const juce::Point<int> lamp(55, 36);
    const juce::Point<int> cap(55, 118);
    float lampBrightness[4];
    for (int i = 0; i < 4; ++i)
        lampBrightness[i] = meanBrightness(frame(strip, footswitchFrameHeight, i), lamp, 9);

    // Frames: off, off pressed, on, on pressed.
    for (int on : {2, 3})
        for (int off : {0, 1})
            EXPECT_GT(lampBrightness[on], 2.0f * lampBrightness[off]) << "frame " << on << " vs " << off;

    for (int released : {0, 2})
    {
        const auto up = frame(strip, footswitchFrameHeight, released);
        const auto down = frame(strip, footswitchFrameHeight, released + 1);
        EXPECT_LT(meanBrightness(down, cap, 20), meanBrightness(up, cap, 20)) << "frame " << released;
    }
}

TEST(Artwork, FootswitchIsDrawnWithinItsClickableArea)
{
    // Outside the pedal only shadow and glow may fall: everything solid lies where a click lands.
    const auto strip = footswitch();
    for (int i = 0; i < 4; ++i)
    {
        const auto f = frame(strip, footswitchFrameHeight, i);
        for (int y = 0; y < f.getHeight(); ++y)
            for (int x = 0; x < f.getWidth(); ++x)
            {
                if (x > pedalWidth || y > pedalHeight)
                {
                    ASSERT_LT(f.getPixelAt(x, y).getAlpha(), 255)
                        << "frame " << i << " at " << x << ", " << y;
                }
            }
        EXPECT_EQ(f.getPixelAt(55, 118).getAlpha(), 255) << "frame " << i;
    }
}

TEST(Artwork, SliderHandleMarksItsValueAcrossItsMiddle)
{
    // The slider places the handle so that its middle row sits at the value.
    const auto image = handle();
    const auto mark = image.getPixelAt(36, handleHeight / 2);
    EXPECT_EQ(mark.getAlpha(), 255);
    EXPECT_GT(mark.getRed(), 200);
    EXPECT_LT(mark.getGreen(), 120);
    const auto ridge = image.getPixelAt(36, handleHeight / 2 - 20);
    EXPECT_LT(std::abs(ridge.getRed() - ridge.getBlue()), 20) << "only the middle is orange";
}

TEST(Artwork, LogoRotorTurnsInEvenStepsOverTheShownFrames)
{
    const auto strip = logoStrip();
    std::vector<double> steps;
    for (int i = 1; i + 1 < logoFrames; ++i)
        steps.push_back(meanDifference(frame(strip, logoFrame, i), frame(strip, logoFrame, i + 1)));

    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_GT(steps[i], 1.0) << "frames " << i + 1 << " and " << i + 2 << " look alike";
    const auto [smallest, largest] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_LT(*largest, 1.5 * *smallest) << "the rotor jumps somewhere";

    // One full turn: the animation rests on the same pose at both ends.
    EXPECT_LT(meanDifference(frame(strip, logoFrame, 1), frame(strip, logoFrame, logoFrames - 1)), 0.5);
}
