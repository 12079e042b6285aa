#pragma once

#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/kit/SliderLookAndFeel.h"
#include "ui/kit/SliderVisible.h"

#include <functional>
#include <memory>

namespace Zemvia
{
// A horizontal slider from 0 to 1 with value labels, in one of three modes: gain (decibels), pan
// (percent from the centre and the side's name) or balance (a percentage for either side).
//
// The labels come from the label sets, one list of texts per mode: a gain slider addresses two
// labels (title, value), a pan slider three (title, value, side), a balance slider five (left
// title, right title, centre title, left value, right value). The kit itself defines no label
// texts; a slider whose list is shorter simply goes without the labels it lacks.
class Slider : public juce::Component
{
public:
    using SliderVisible = ::Zemvia::SliderVisible;
    using LookAndFeel = SliderLookAndFeel;

    explicit Slider(int mode, const juce::Array<juce::StringArray>& labelSets = sliderLabelSets);
    ~Slider() override;

    SliderVisible* getSlider() const { return slider_.get(); }
    // None for an index outside the labels.
    juce::Label* getLabel(int index) const { return labels_[index]; }

    // Shows the current value in the value labels (and, for pan, the side in its colour).
    void refreshLabels();

    void resized() override;

    static juce::String decibelText(double value);
    static juce::String panText(double value);
    static juce::String balanceText(double value);

private:
    void createLabels(const juce::StringArray& texts);
    void makeValueLabelEditable(int index, int maxCharacters, const juce::String& allowed);
    void styleLabel(int index, juce::Justification justification, juce::LookAndFeel* lookAndFeel);
    void setValueFromTypedText(int index, std::function<double(double)> valueForNumber);
    void configureGain();
    void configurePan();
    void configureBalance();
    void refreshPanSide(double value);
    void refreshBalance(double value);
    void setLabelText(int index, const juce::String& text);

    int mode_;
    juce::OwnedArray<juce::Label> labels_;
    std::unique_ptr<SliderVisible> slider_;
    LookAndFeel lookAndFeel_;
    LookAndFeel positionLookAndFeel_;
    LookAndFeel leftValueLookAndFeel_;
    LookAndFeel rightValueLookAndFeel_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Slider)
};
} // namespace Zemvia
