#pragma once

#include "ui/kit/ControlToggleLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Zemvia::Control
{
// A text switch: a text button that flips its toggle state when clicked, drawn as a word with
// an underline that lights up while the switch is on. Its owner sets the text, the state and
// what a click does through button_.
template <typename Processor>
class Toggle : public juce::Component
{
public:
    using LookAndFeel = ToggleLookAndFeel;

    explicit Toggle(Processor& processor)
        : audioProcessor_(processor)
        , button_(std::make_unique<juce::TextButton>(juce::String()))
    {
        button_->setLookAndFeel(&lookAndFeel_);
        button_->setClickingTogglesState(true);
        addAndMakeVisible(*button_);
    }

    ~Toggle() override { button_->setLookAndFeel(nullptr); }

    void resized() override { button_->setBounds(getLocalBounds()); }

    Processor& audioProcessor_;
    std::unique_ptr<juce::TextButton> button_;

private:
    // Declared after the button, so it is destroyed first: the destructor takes it off the
    // button before that.
    LookAndFeel lookAndFeel_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Toggle)
};
} // namespace Zemvia::Control
