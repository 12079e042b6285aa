/*
 * Checks the kit slider wrapper, which pairs one inner slider with labels whose texts come from a
 * list of string arrays indexed by mode. Each test builds a fresh wrapper through kitSlider, which
 * sizes it, sets the value silently and then calls refreshLabels, so the label texts, colours and
 * layout match the value before anything is read. Most tests loop over a table of cases, and each
 * failure message names the mode, value and label. The cases cover label texts and colours, the
 * track's painted colours, typed numbers written back into the value, label bounds, visibility,
 * and short or empty label lists.
 */
#include "WidgetTestSupport.h"

#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/kit/Slider.h"

namespace
{
using Zemvia::Slider;

// Mode numbers passed to the Slider constructor; the entries of labelSets below are listed in the
// same order.
constexpr int gain = 0, pan = 1, balance = 2;

// Label texts for the three modes, as a product that uses the kit slider would give them.
const juce::Array<juce::StringArray> labelSets{
    juce::StringArray{"GAIN", "0.00 dB"},
    juce::StringArray{"PAN", "", "CENTER"},
    juce::StringArray{"LEFT", "RIGHT", "BALANCE", "50%", "50%"},
};

// Sets the value with dontSendNotification and then calls refreshLabels explicitly, so the labels
// follow the new value before a test reads them.
std::unique_ptr<Slider> kitSlider(int mode, double value)
{
    auto slider = std::make_unique<Slider>(mode, labelSets);
    // The 200 x 45 size is what every layout expectation below assumes: a 15-pixel slider row
    // above a 30-pixel label row.
    slider->setBounds(0, 0, 200, 45);
    slider->getSlider()->setValue(value, juce::dontSendNotification);
    slider->refreshLabels();
    return slider;
}

juce::String labelText(const Slider& slider, int index)
{
    // A missing label yields a marker text instead of a null dereference, so the comparison fails
    // rather than crashing.
    auto* label = slider.getLabel(index);
    return label != nullptr ? label->getText() : juce::String("<no label>");
}

juce::Colour labelColour(const Slider& slider, int index)
{
    // Unlike labelText, this dereferences without a check, so callers pass only indices the mode
    // is known to build.
    return slider.getLabel(index)->findColour(juce::Label::textColourId);
}

TEST(KitSlider, ValueLabelsShowGainPanAndBalance)
{
    struct Case
    {
        int mode;
        double value;
        int label;
        const char* text;
    };
    // Gain label 1 shows the linear value in decibels: 0.5 gives 20 x log10(0.5), about -6.02 dB,
    // and 0 shows -INF. Pan label 1 shows the distance from the centre doubled as a percentage
    // (0.25 gives 50%) and is empty at the centre. Pan label 2 shows L or R, or the list's third
    // text at the centre. Balance labels 3 and 4 show 1 - value and value: 0.3 gives 70% and 30%.
    const Case cases[] = {
        {gain, 1.0, 1, "+0.00 dB"},
        {gain, 0.5, 1, "-6.02 dB"},
        {gain, 0.0, 1, "-INF dB"},
        {pan, 0.25, 1, "50%"},
        {pan, 0.75, 1, "50%"},
        {pan, 0.5, 1, ""},
        {pan, 0.25, 2, "L"},
        {pan, 0.75, 2, "R"},
        {pan, 0.5, 2, "CENTER"},
        {balance, 0.3, 3, "70%"},
        {balance, 0.3, 4, "30%"},
        {balance, 0.0, 3, "100%"},
        // Titles keep their texts.
        {gain, 0.5, 0, "GAIN"},
        {balance, 0.3, 2, "BALANCE"},
    };
    // Builds a fresh slider for each case, so no case sees state left by another.
    for (const auto& c : cases)
        EXPECT_EQ(labelText(*kitSlider(c.mode, c.value), c.label), c.text)
            << "mode " << c.mode << ", value " << c.value << ", label " << c.label;
}

TEST(KitSlider, PanSideShowsInItsColour)
{
    struct Case
    {
        double value;
        juce::Colour colour;
    };
    for (const auto& c : {Case{0.25, Zemvia::paletteLightBlue}, Case{0.75, Zemvia::palettePinkRed},
                          Case{0.5, Zemvia::paletteGrey}})
        EXPECT_EQ(labelColour(*kitSlider(pan, c.value), 2), c.colour) << c.value;
}

TEST(KitSlider, BalanceSidesTurnFromGreyToOrange)
{
    // Each balance percentage label is orange when its own side is at full and grey when the other
    // side is. At the centre both labels share one colour that is neither end colour.
    const auto atEnds = kitSlider(balance, 0.0);
    EXPECT_EQ(labelColour(*atEnds, 3), Zemvia::paletteOrange) << "left side at full left";
    EXPECT_EQ(labelColour(*atEnds, 4), Zemvia::paletteGrey);

    const auto atOtherEnd = kitSlider(balance, 1.0);
    EXPECT_EQ(labelColour(*atOtherEnd, 3), Zemvia::paletteGrey);
    EXPECT_EQ(labelColour(*atOtherEnd, 4), Zemvia::paletteOrange);

    const auto centred = kitSlider(balance, 0.5);
    EXPECT_EQ(labelColour(*centred, 3), labelColour(*centred, 4));
    EXPECT_NE(labelColour(*centred, 3), Zemvia::paletteGrey);
    EXPECT_NE(labelColour(*centred, 3), Zemvia::paletteOrange);
}

TEST(KitSlider, TrackShowsTheValueInTheModesColours)
{
    // Pan at a quarter: the stretch from the thumb to the middle is blue, at three quarters red.
    struct Case
    {
        int mode;
        double value;
        int x;
        juce::Colour colour;
    };
    // With the thumb near x 50 for 0.25, x 75 lies between the thumb and the middle at 100; with
    // the thumb near x 150 for 0.75, x 125 lies between the middle and the thumb.
    const Case cases[] = {
        {pan, 0.25, 75, Zemvia::paletteLightBlue},
        {pan, 0.75, 125, Zemvia::palettePinkRed},
    };
    for (const auto& c : cases)
    {
        auto slider = kitSlider(c.mode, c.value);
        // Paints only the inner slider, so the coordinates are the slider's own, and row 7 is the
        // middle of its 15-pixel height.
        const auto image = PaintedPixels::paint(*slider->getSlider());
        EXPECT_EQ(image.getPixelAt(c.x, 7), c.colour) << "mode " << c.mode << ", value " << c.value;
    }

    // Balance: left of the thumb in the right label's colour, right of it in the left label's.
    auto slider = kitSlider(balance, 0.3);
    const auto image = PaintedPixels::paint(*slider->getSlider());
    // Takes the thumb position from the slider's own value mapping rather than scaling 0.3 by 200,
    // so the samples land on the intended sides whatever insets the slider applies.
    const int thumb = juce::roundToInt(slider->getSlider()->getPositionOfValue(0.3));
    // The offsets 30 and 40 keep both samples off the thumb. The stretch left of the thumb must
    // match the right label's colour, and the stretch right of it the left label's.
    EXPECT_EQ(image.getPixelAt(thumb - 30, 7), labelColour(*slider, 4));
    EXPECT_EQ(image.getPixelAt(thumb + 40, 7), labelColour(*slider, 3));
}

TEST(KitSlider, TypedNumbersSetTheValue)
{
    struct Case
    {
        int mode;
        int label;
        const char* typed;
        double value;
    };
    // Typed numbers go through the inverse of the display. -6.02 dB gives 10^(-6.02/20), about
    // 0.50003, and 0 dB gives 1. -100 dB gives 0.00001, inside the 1e-4 tolerance of 0, and -120
    // dB is smaller still. Pan 50 gives 0.5 + 0.5 x 0.5 = 0.75. Balance 70 on the left label and
    // 30 on the right label both give 0.3.
    const Case cases[] = {
        {gain, 1, "-6.02", 0.50003}, {gain, 1, "0", 1.0},     {gain, 1, "-100", 0.0},
        {gain, 1, "-120", 0.0},      {pan, 1, "50", 0.75},    {pan, 1, "-50", 0.25},
        {balance, 3, "70", 0.3},     {balance, 4, "30", 0.3}, {balance, 3, "100", 0.0},
    };
    for (const auto& c : cases)
    {
        auto slider = kitSlider(c.mode, 0.5);
        // sendNotificationSync runs the label's change handling before setText returns, so the
        // value can be read on the next line.
        slider->getLabel(c.label)->setText(c.typed, juce::sendNotificationSync);
        EXPECT_NEAR(slider->getSlider()->getValue(), c.value, 1e-4)
            << "mode " << c.mode << ", label " << c.label << ", typed " << c.typed;
    }
}

TEST(KitSlider, LabelsSitAroundAndBelowTheSlider)
{
    struct Case
    {
        int mode;
        int label;
        juce::Rectangle<int> bounds;
    };
    // Gain and pan split the row below the slider into two 100-pixel halves, with pan's value
    // label in a 38 x 15 strip at the lower right. Balance puts 50-pixel side titles around a
    // centred 100-pixel title, with its two 38 x 15 percentage labels near either end.
    const Case cases[] = {
        {gain, 0, {0, 15, 100, 30}},     {gain, 1, {100, 15, 100, 30}},   {pan, 0, {0, 15, 100, 30}},
        {pan, 2, {100, 15, 100, 30}},    {pan, 1, {153, 30, 38, 15}},     {balance, 0, {0, 15, 50, 30}},
        {balance, 1, {150, 15, 50, 30}}, {balance, 2, {50, 15, 100, 30}}, {balance, 3, {15, 30, 38, 15}},
        {balance, 4, {147, 30, 38, 15}},
    };
    for (const auto& c : cases)
    {
        auto slider = kitSlider(c.mode, 0.5);
        // In every mode tested, the slider itself takes the top 15 pixels of the 45-pixel wrapper.
        EXPECT_EQ(slider->getSlider()->getBounds(), juce::Rectangle<int>(0, 0, 200, 15));
        EXPECT_EQ(slider->getLabel(c.label)->getBounds(), c.bounds)
            << "mode " << c.mode << ", label " << c.label;
    }
}

TEST(KitSlider, LabelsFollowTheSlidersVisibility)
{
    auto slider = kitSlider(balance, 0.5);
    // Hiding only the inner slider must hide all five balance labels, and showing it must bring
    // them back.
    slider->getSlider()->setVisible(false);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(slider->getLabel(i)->isVisible()) << i;
    slider->getSlider()->setVisible(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(slider->getLabel(i)->isVisible()) << i;
}

TEST(KitSlider, MissingLabelsAreLeftOutInsteadOfBeingRead)
{
    // The kit's own label list is empty; other lists may be shorter than a mode addresses.
    const juce::Array<juce::StringArray> shortSets{juce::StringArray{"GAIN"}, juce::StringArray{"PAN", "0%"},
                                                   juce::StringArray{"LEFT", "RIGHT", "BALANCE", "50%"}};
    struct Case
    {
        int mode;
        const juce::Array<juce::StringArray>* sets;
        int labels;
    };
    // Each case gives how many labels the mode can build from its list. shortSets yields 1, 2 and
    // 4 labels, the empty kit list yields none, and the unknown mode 7 yields none even with full
    // texts.
    for (const auto& c : {Case{gain, &Zemvia::sliderLabelSets, 0}, Case{pan, &Zemvia::sliderLabelSets, 0},
                          Case{balance, &Zemvia::sliderLabelSets, 0}, Case{gain, &shortSets, 1},
                          Case{pan, &shortSets, 2}, Case{balance, &shortSets, 4}, Case{7, &labelSets, 0}})
    {
        Slider slider(c.mode, *c.sets);
        slider.setBounds(0, 0, 200, 45);
        slider.getSlider()->setValue(0.3, juce::dontSendNotification);
        slider.refreshLabels();
        // The children are the inner slider plus one per built label, so this count shows the
        // missing labels were never added.
        EXPECT_EQ(slider.getChildren().size(), 1 + c.labels) << "mode " << c.mode;
        // Both the index just past the last built label and a negative index must return null
        // rather than read out of range.
        EXPECT_EQ(slider.getLabel(c.labels), nullptr);
        EXPECT_EQ(slider.getLabel(-1), nullptr);
        // Painting the whole wrapper checks that drawing still works when labels are absent.
        EXPECT_GT(PaintedPixels::countDrawn(PaintedPixels::paint(slider)), 0) << "the slider is still drawn";
    }
}
} // namespace
