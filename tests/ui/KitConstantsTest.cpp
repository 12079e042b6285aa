// The kit's shared constants: the palette, the meter's colours and shapes, the number filters,
// the name tables and the Open Sans faces.
#include "PaintedPixels.h"

#include "ui/kit/GuiKitHeaderConstants.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace Zemvia;

// Name for messages, the colour under test and the exact 32-bit ARGB value it must have.
struct PaletteCase
{
    const char* name;
    juce::Colour colour;
    juce::uint32 argb;
};

TEST(KitPalette, ColoursHaveTheirValues)
{
    const PaletteCase cases[] = {{"grey", paletteGrey, 0xffa5a4a4},
                                 {"grey2", paletteGrey2, 0xffa5a4a4},
                                 {"green", paletteGreen, 0xff6fbe44},
                                 {"yellow", paletteYellow, 0xfffed402},
                                 {"red", paletteRed, 0xffc72026},
                                 {"pinkRed", palettePinkRed, 0xffeb364b},
                                 {"lightBlue", paletteLightBlue, 0xff61d0ff},
                                 {"vermilion", paletteVermilion, 0xffcf3d28},
                                 {"orange", paletteOrange, 0xffed562b},
                                 {"black", paletteBlack, 0xff000000},
                                 {"blackLifted", paletteBlackLifted, 0xff171717},
                                 {"greyFaint", paletteGreyFaint, 0x1aa5a4a4},
                                 {"black2", paletteBlack2, 0xff000000}};
    // The full ARGB value is compared, alpha included, so a change of opacity fails as surely as a
    // change of colour.
    for (const auto& c : cases)
        EXPECT_EQ(c.colour.getARGB(), c.argb) << c.name;
}

TEST(KitPalette, MeterRunsFromOutlineThroughGreenAndYellowToRed)
{
    // Eleven entries: 0 is the outline grey, 1 to 6 green, 7 to 9 yellow and 10 red.
    ASSERT_EQ(meterColours.size(), 11);
    EXPECT_EQ(meterColours[0], paletteGrey);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(meterColours[i], i <= 6 ? paletteGreen : i <= 9 ? paletteYellow : paletteRed) << i;
}

TEST(KitTexts, NumberFiltersHoldDigitsSignAndPoint)
{
    EXPECT_EQ(digitCharacters.length(), 11);
    // Thirteen characters, drawn only from the digits, minus and point.
    EXPECT_EQ(signedNumberCharacters.length(), 13);
    EXPECT_TRUE(signedNumberCharacters.containsOnly("0123456789-."));
    EXPECT_EQ(unsignedNumberCharacters, "01234567890.");
}

TEST(KitTables, NamesByIndex)
{
    ASSERT_EQ(guiSizeTable.sizeNames.size(), 5);
    std::set<int> keys;
    // Each index in the map must name the first entry of its size's name list, and the keys must
    // be exactly 0 to 4.
    for (const auto& [index, name] : guiSizeTable.sizeNameByIndex)
    {
        keys.insert(index);
        EXPECT_EQ(name, guiSizeTable.sizeNames[index][0]);
    }
    EXPECT_EQ(keys, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(guiSizeTable.sizeNames[4], juce::StringArray({"MINI", "XS"}));

    EXPECT_EQ(panPositionNames, juce::StringArray({"L", "R", "CENTER"}));
    EXPECT_TRUE(sliderLabelSets.isEmpty());
    EXPECT_TRUE(sliderLabelSets[0].isEmpty());

    // For both option tables, key k maps to names[k - 1], so keys 1 to 4 cover the first four
    // names.
    for (const auto* options : {&oversamplingOptions, &fxQualityOptions})
        for (int key = 1; key <= 4; ++key)
            EXPECT_EQ(options->nameByKey.at(key), options->names[key - 1])
                << options->title << " key " << key;
}

// Fills the path in white on a 60 x 30 image.
juce::Image paintPath(const juce::Path& path)
{
    return PaintedPixels::paint(60, 30,
                                [&](juce::Graphics& g)
                                {
                                    g.setColour(juce::Colours::white);
                                    g.fillPath(path);
                                });
}

TEST(KitMeterShapes, WholeMeterIsItsTenBarsTogether)
{
    ASSERT_EQ(meterBarPaths.size(), 11);
    ASSERT_EQ(meterBarPathsCombined.size(), 11);

    juce::Path bars;
    // Bars 1 to 10 share top 7 and height 16 and step 4.72 apart (within 0.02), e.g. bar 10 starts
    // about 9 * 4.72 = 42.5 to the right of bar 1.
    for (int k = 1; k <= 10; ++k)
    {
        const auto bounds = meterBarPaths[k].getBounds();
        EXPECT_NEAR(bounds.getY(), 7.0f, 1e-4f) << "bar " << k;
        EXPECT_NEAR(bounds.getHeight(), 16.0f, 1e-4f) << "bar " << k;
        if (k > 1)
        {
            EXPECT_NEAR(bounds.getX() - meterBarPaths[k - 1].getBounds().getX(), 4.72f, 0.02f) << "bar " << k;
        }
        bars.addPath(meterBarPaths[k]);
    }

    const auto whole = meterBarPaths[0].getBounds();
    EXPECT_NEAR(whole.getX(), 4.0f, 1e-4f);
    EXPECT_NEAR(whole.getRight(), 54.0f, 1e-4f);

    // Entry 0 must paint exactly the pixels of the ten bars filled together; the 300-pixel floor
    // keeps two blank images from matching trivially.
    const auto wholeImage = paintPath(meterBarPaths[0]);
    const auto barsImage = paintPath(bars);
    EXPECT_GT(PaintedPixels::countDrawn(wholeImage), 300);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(wholeImage.getPixelAt(x, y), barsImage.getPixelAt(x, y)) << x << ", " << y;
}

// Name for messages, the face getter and the style name the face must report.
struct FaceCase
{
    const char* name;
    juce::Typeface::Ptr (*face)();
    const char* style;
};

// The Medium getter is expected to report Regular's style.
const FaceCase faces[] = {{"Regular", openSansRegularTypeface, "Regular"},
                          {"Medium (Regular's data)", openSansMediumTypeface, "Regular"},
                          {"SemiBold", openSansSemiBoldTypeface, "Semibold"},
                          {"Bold", openSansBoldTypeface, "Bold"}};

// Ink of a sample line drawn in white at size 24 on 400 x 40, used both to prove a face draws and
// to rank the weights.
double inkOfText(const juce::Typeface::Ptr& face)
{
    const auto image = PaintedPixels::paint(400, 40,
                                            [&](juce::Graphics& g)
                                            {
                                                g.setColour(juce::Colours::white);
                                                g.setFont(fontFromTypeface(face, 24.0f));
                                                g.drawText("Fondrel Cavindel 0123", 0, 0, 400, 40,
                                                           juce::Justification::centredLeft);
                                            });
    return PaintedPixels::ink(image);
}

TEST(KitFonts, EveryFaceIsOpenSansAndDrawsText)
{
    for (const auto& c : faces)
    {
        const auto face = c.face();
        ASSERT_NE(face, nullptr) << c.name;
        EXPECT_EQ(face->getName(), "Open Sans") << c.name;
        EXPECT_EQ(face->getStyle(), c.style) << c.name;
        EXPECT_GT(inkOfText(face), 500.0) << c.name << " drew (almost) nothing";
    }
}

TEST(KitFonts, HeavierFacesLayDownMoreInk)
{
    // Ink must rise strictly from Regular to SemiBold to Bold.
    const auto regular = inkOfText(openSansRegularTypeface());
    const auto semiBold = inkOfText(openSansSemiBoldTypeface());
    const auto bold = inkOfText(openSansBoldTypeface());
    EXPECT_LT(regular, semiBold);
    EXPECT_LT(semiBold, bold);
}

TEST(KitFonts, EachFaceIsMadeOnceAndShared)
{
    // Two calls to the same getter must return the same typeface object.
    for (const auto& c : faces)
        EXPECT_EQ(c.face().get(), c.face().get()) << c.name;
}
} // namespace
