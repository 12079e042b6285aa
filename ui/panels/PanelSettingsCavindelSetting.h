#pragma once

#include "ui/kit/ControlToggle.h"
#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/kit/Knob.h"
#include "ui/kit/LookAndFeelLR.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Zemvia::Fondrel::Panel::Settings
{
// The strip the gear shows below the top bar, laid out in a 530 x 31 space that the editor
// scales: the switches "SYNC", "CROSSOVER SHIFT", "REVERSE" and "STEREO" and the stereo width
// knob. The panel only builds and places them; the editor sets their states from the
// parameters and binds what they do.
template <typename Processor, typename Editor>
class CavindelSetting : public juce::Component
{
public:
    static constexpr int panelWidth = 530;
    static constexpr int panelHeight = 31;

    CavindelSetting(Processor& processor, Editor& editor)
        : audioProcessor_(processor)
        , editor_(editor)
    {
        setComponentID("FXSETTINGS");

        widthLabel_ = std::make_unique<juce::Label>(juce::String(), juce::String());
        widthLabel_->setFont(juce::Font(openSansRegularTypeface()));
        widthLabel_->setText("WIDTH", juce::dontSendNotification);
        widthLabel_->setJustificationType(juce::Justification::centred);
        addAndMakeVisible(*widthLabel_);

        widthKnob_ = std::make_unique<Knob>();
        widthKnob_->setDoubleClickReturnValue(true, 0.5);
        // Still without a parent here: the value popup becomes a window of its own.
        widthKnob_->setPopupDisplayEnabled(true, true, getParentComponent(), 2000);
        widthKnob_->textFromValueFunction = [](double value)
        { return juce::String(juce::roundToInt(static_cast<float>(value) * 100.0f)) + "%"; };
        addAndMakeVisible(*widthKnob_);

        syncToggle_ = makeToggle("SYNC");
        stereoToggle_ = makeToggle("STEREO");
        reverseToggle_ = makeToggle("REVERSE");
        crossoverShiftToggle_ = makeToggle("CROSSOVER SHIFT");
    }

    ~CavindelSetting() override
    {
        crossoverShiftToggle_.reset();
        reverseToggle_.reset();
        stereoToggle_.reset();
        syncToggle_.reset();
        widthKnob_.reset();
        widthLabel_.reset();
    }

    // A half-transparent black band over the artwork.
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black.withAlpha(0.5f)); }

    void resized() override
    {
        syncToggle_->setBounds(10, 2, 60, 30);
        crossoverShiftToggle_->setBounds(70, 2, 120, 30);
        reverseToggle_->setBounds(235, 2, 60, 30);
        widthLabel_->setBounds(375, 5, 50, 20);
        widthKnob_->setBounds(425, 1, 30, 30);
        stereoToggle_->setBounds(460, 2, 60, 30);
    }

    LookAndFeelLR lookAndFeelLR_;
    Processor& audioProcessor_;
    Editor& editor_;
    std::unique_ptr<juce::Label> widthLabel_;
    std::unique_ptr<Knob> widthKnob_;
    std::unique_ptr<Control::Toggle<Processor>> syncToggle_;
    std::unique_ptr<Control::Toggle<Processor>> stereoToggle_;
    std::unique_ptr<Control::Toggle<Processor>> reverseToggle_;
    std::unique_ptr<Control::Toggle<Processor>> crossoverShiftToggle_;

private:
    std::unique_ptr<Control::Toggle<Processor>> makeToggle(const juce::String& text)
    {
        auto toggle = std::make_unique<Control::Toggle<Processor>>(audioProcessor_);
        toggle->button_->setButtonText(text);
        addAndMakeVisible(*toggle);
        return toggle;
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CavindelSetting)
};
} // namespace Zemvia::Fondrel::Panel::Settings
