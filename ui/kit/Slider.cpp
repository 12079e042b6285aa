/*
 * Builds a 0-to-1 SliderVisible with labels whose layout, look-and-feels and typed-value parsing
 * depend on the mode fixed at construction. The constructor creates the labels from the mode's
 * text set, then runs that mode's configure step. That step gives each label a justification, a
 * look-and-feel and a parse function, and sets the slider's text function. The labels become
 * children only after this. refreshLabels, called by the owner, writes the current value into the
 * labels; for pan and balance it first recolours the look-and-feels that those labels use.
 */
#include "ui/kit/Slider.h"

#include "ui/kit/BalanceColours.h"

#include <cmath>

namespace Zemvia
{
namespace
{
constexpr int sliderHeight = 15;
constexpr int bottomStripHeight = 15;
constexpr int valueLabelWidth = 38;
constexpr int panValueRightGap = 9;
constexpr int balanceValueSideGap = 15;
// Decibel floor: a gain at or below it shows as "-INF dB", and a typed value at or below it sets
// the gain to 0.
constexpr double silenceDecibels = -100.0;
// Enough characters for a value such as "-12.50".
constexpr int signedValueLength = 6;
constexpr int percentLength = 3;

// Pan's side label and balance's centre label share index 2, so what an index means depends on the
// mode.
enum LabelIndex
{
    titleLabel = 0,
    valueLabel = 1,
    panSideLabel = 2,
    balanceCentreLabel = 2,
    balanceLeftValueLabel = 3,
    balanceRightValueLabel = 4
};
} // namespace

Slider::Slider(int mode, const juce::Array<juce::StringArray>& labelSets)
    : mode_(mode)
{
    lookAndFeel_.setMode(mode_);
    // A mode outside labelSets gets an empty set and so no labels, since juce::Array's operator[]
    // returns a default value out of range.
    createLabels(labelSets[mode_]);

    slider_ = std::make_unique<SliderVisible>(labels_);
    slider_->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    slider_->setRange(0.0, 1.0);
    // A double-click returns to the centre, which for gain reads as -6.02 dB.
    slider_->setDoubleClickReturnValue(true, 0.5);
    slider_->setLookAndFeel(&lookAndFeel_);
    addAndMakeVisible(*slider_);

    switch (mode_)
    {
        case LookAndFeel::gainMode:
            configureGain();
            break;
        case LookAndFeel::panMode:
            configurePan();
            break;
        case LookAndFeel::balanceMode:
            configureBalance();
            break;
        default:
            break;
    }
    // Added last, so each label already has its justification and look-and-feel when it first
    // shows.
    for (auto* label : labels_)
        addAndMakeVisible(*label);
}

Slider::~Slider()
{
    // The look-and-feels go before the components that use them.
    for (auto* label : labels_)
        label->setLookAndFeel(nullptr);
    slider_->setLookAndFeel(nullptr);
}

void Slider::createLabels(const juce::StringArray& texts)
{
    for (const auto& text : texts)
        labels_.add(new juce::Label(juce::String(), text));

    if (mode_ == LookAndFeel::balanceMode)
    {
        // Balance values are unsigned percentages of at most three digits, such as "100".
        makeValueLabelEditable(balanceLeftValueLabel, percentLength, digitCharacters);
        makeValueLabelEditable(balanceRightValueLabel, percentLength, digitCharacters);
    }
    else
    {
        makeValueLabelEditable(valueLabel, signedValueLength, signedNumberCharacters);
    }
}

void Slider::makeValueLabelEditable(int index, int maxCharacters, const juce::String& allowed)
{
    auto* label = getLabel(index);
    // getLabel gives null when the mode's text set is too short for this index; that label is then
    // simply skipped.
    if (label == nullptr)
        return;
    label->setEditable(true, false, false);
    label->setKeyboardType(juce::TextInputTarget::numericKeyboard);
    // A fresh editor is made for each edit, so the restrictions are set every time one appears
    // rather than once.
    label->onEditorShow = [label, maxCharacters, allowed]
    {
        if (auto* editor = label->getCurrentTextEditor())
            editor->setInputRestrictions(maxCharacters, allowed);
    };
}

void Slider::styleLabel(int index, juce::Justification justification, juce::LookAndFeel* lookAndFeel)
{
    if (auto* label = getLabel(index))
    {
        label->setJustificationType(justification);
        label->setLookAndFeel(lookAndFeel);
    }
}

void Slider::setValueFromTypedText(int index, std::function<double(double)> valueForNumber)
{
    auto* label = getLabel(index);
    if (label == nullptr)
        return;
    // refreshLabels writes with dontSendNotification, so its own updates never come back through
    // here. Text that does not parse reads as 0.
    label->onTextChange = [this, label, valueForNumber]
    { slider_->setValue(valueForNumber(label->getText().getDoubleValue()), juce::sendNotification); };
}

void Slider::configureGain()
{
    styleLabel(titleLabel, juce::Justification::centredLeft, &lookAndFeel_);
    styleLabel(valueLabel, juce::Justification::centredRight, &lookAndFeel_);
    // Decibels to gain: 0 gives 1, and -6 gives 10^-0.3, about 0.501. Anything at or below -100
    // gives 0.
    setValueFromTypedText(valueLabel, [](double decibels)
                          { return decibels > silenceDecibels ? std::pow(10.0, decibels * 0.05) : 0.0; });
    // getTextFromValue uses this in refreshLabels.
    slider_->textFromValueFunction = decibelText;
}

void Slider::configurePan()
{
    styleLabel(titleLabel, juce::Justification::centredLeft, &lookAndFeel_);
    styleLabel(valueLabel, juce::Justification::centredRight, nullptr);
    styleLabel(panSideLabel, juce::Justification::centredRight, &positionLookAndFeel_);
    // The side name only displays; it takes no clicks itself.
    if (auto* side = getLabel(panSideLabel))
        side->setInterceptsMouseClicks(false, false);
    // Percent to value: -100 gives 0, 0 gives 0.5 and 50 gives 0.75.
    setValueFromTypedText(valueLabel, [](double percent) { return (percent + 100.0) / 200.0; });
    slider_->textFromValueFunction = panText;
}

void Slider::configureBalance()
{
    styleLabel(titleLabel, juce::Justification::centredLeft, &lookAndFeel_);
    styleLabel(valueLabel, juce::Justification::centredRight, &lookAndFeel_);
    styleLabel(balanceCentreLabel, juce::Justification::centred, &lookAndFeel_);
    styleLabel(balanceLeftValueLabel, juce::Justification::centredLeft, &leftValueLookAndFeel_);
    styleLabel(balanceRightValueLabel, juce::Justification::centredRight, &rightValueLookAndFeel_);
    // Typing 30 on the left gives 0.7; typing 30 on the right gives 0.3.
    setValueFromTypedText(balanceLeftValueLabel, [](double percent) { return 1.0 - percent / 100.0; });
    setValueFromTypedText(balanceRightValueLabel, [](double percent) { return percent / 100.0; });
    slider_->textFromValueFunction = balanceText;
}

juce::String Slider::decibelText(double value)
{
    // Zero or negative gain goes straight to the floor, before log10 sees it. A gain of 0.5 gives
    // about -6.02, and gains of 1 or more get a leading "+".
    const double decibels =
        value > 0.0 ? std::max(20.0 * std::log10(value), silenceDecibels) : silenceDecibels;
    if (decibels <= silenceDecibels)
        return "-INF dB";
    return (decibels >= 0.0 ? "+" : "") + juce::String(decibels, 2) + " dB";
}

juce::String Slider::panText(double value)
{
    // 0.25 and 0.75 both show "50%", because the side label carries the direction. Exactly 0.5
    // shows no text.
    const int percent = juce::roundToInt(value * 200.0 - 100.0);
    if (value < 0.5)
        return juce::String(std::abs(percent)) + "%";
    if (value > 0.5)
        return juce::String(percent) + "%";
    return {};
}

juce::String Slider::balanceText(double value)
{
    // The left side's percentage: 0.3 shows "70%".
    return juce::String(juce::roundToInt(100.0 - value * 100.0)) + "%";
}

void Slider::refreshLabels()
{
    // Nothing to refresh when the mode's label set was empty.
    if (labels_.isEmpty())
        return;

    const double value = slider_->getValue();
    if (mode_ == LookAndFeel::gainMode || mode_ == LookAndFeel::panMode)
        setLabelText(valueLabel, slider_->getTextFromValue(value));
    if (mode_ == LookAndFeel::panMode)
        refreshPanSide(value);
    if (mode_ == LookAndFeel::balanceMode)
        refreshBalance(value);
}

void Slider::refreshPanSide(double value)
{
    // 0 below the centre, 1 above it and 2 exactly at 0.5. The index picks both the colour and the
    // name.
    const int side = value < 0.5 ? 0 : (value > 0.5 ? 1 : 2);
    const juce::Colour colours[] = {paletteLightBlue, palettePinkRed, paletteGrey};
    positionLookAndFeel_.setColour(juce::Label::textColourId, colours[side]);
    setLabelText(panSideLabel, panPositionNames[side]);
}

void Slider::refreshBalance(double value)
{
    const float v = static_cast<float>(value);
    BalanceColours colours;
    colours.update(v);
    // The left value takes colours[1] and the right colours[0]. This is the opposite of the track,
    // where colours[0] paints left of the thumb.
    leftValueLookAndFeel_.setColour(juce::Label::textColourId, *colours.colours[1]);
    rightValueLookAndFeel_.setColour(juce::Label::textColourId, *colours.colours[0]);
    // With v = 0.3, the left label shows 70% and the right one 30%.
    setLabelText(balanceLeftValueLabel, slider_->getTextFromValue(v));
    setLabelText(balanceRightValueLabel, slider_->getTextFromValue(1.0f - v));
}

void Slider::setLabelText(int index, const juce::String& text)
{
    if (auto* label = getLabel(index))
    {
        label->setText(text, juce::dontSendNotification);
        // The colour may have changed in the label's look-and-feel without the text changing.
        label->repaint();
    }
}

void Slider::resized()
{
    auto rest = getLocalBounds();
    slider_->setBounds(rest.removeFromTop(sliderHeight));
    // This is a second copy of the bounds, so the bottom strip is cut from it and not from rest.
    // Labels placed in rest may therefore overlap the bottom strip.
    auto whole = getLocalBounds();
    const auto bottom = whole.removeFromBottom(bottomStripHeight);
    const int half = getWidth() / 2;
    const int quarter = half / 2;

    const auto place = [this](int index, juce::Rectangle<int> area)
    {
        if (auto* label = getLabel(index))
            label->setBounds(area);
    };
    switch (mode_)
    {
        case LookAndFeel::gainMode:
            place(titleLabel, rest.removeFromLeft(half));
            place(valueLabel, rest.removeFromLeft(half));
            break;
        case LookAndFeel::panMode:
            place(titleLabel, rest.removeFromLeft(half));
            place(panSideLabel, rest.removeFromRight(half));
            // The pan value sits at the bottom strip's right end, 38 wide and 9 in from the edge.
            place(valueLabel, bottom.withTrimmedRight(panValueRightGap).removeFromRight(valueLabelWidth));
            break;
        case LookAndFeel::balanceMode:
            // Index 1 holds the right title here. At a width of 200, each title gets 50 pixels and
            // the centre label the 100 between them.
            place(titleLabel, rest.removeFromLeft(quarter));
            place(valueLabel, rest.removeFromRight(quarter));
            place(balanceCentreLabel, rest);
            place(balanceLeftValueLabel,
                  bottom.withTrimmedLeft(balanceValueSideGap).removeFromLeft(valueLabelWidth));
            place(balanceRightValueLabel,
                  bottom.withTrimmedRight(balanceValueSideGap).removeFromRight(valueLabelWidth));
            break;
        default:
            break;
    }
}
} // namespace Zemvia
