#pragma once

#include "ui/kit/ButtonCopy.h"
#include "ui/panels/PageLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace Zemvia
{
// The A/B page: the two channel buttons of the current program with the copy button between
// them. The lit button is the active channel; the copy arrow points away from it. The owner
// sets what the channel buttons do; copying is the page's own.
template <typename Processor>
class Page : public juce::Component
{
public:
    using LookAndFeel = PageLookAndFeel;

    static constexpr int radioGroup = 99999;
    static constexpr int channelButtonWidth = 30;
    static constexpr int copyButtonWidth = 12;

    explicit Page(Processor& processor)
        : copyButton_(std::make_unique<Button::Copy>())
    {
        copyButton_->setBufferedToImage(true);
        addAndMakeVisible(*copyButton_);

        for (size_t channel = 0; channel < channelButtons_.size(); ++channel)
        {
            const auto& name = channelNames_[static_cast<int>(channel)];
            auto& button = channelButtons_[channel];
            button = std::make_unique<juce::TextButton>(name);
            button->setButtonText(name);
            button->setRadioGroupId(radioGroup, juce::sendNotification);
            button->setClickingTogglesState(true);
            button->setLookAndFeel(&lookAndFeel_);
            addAndMakeVisible(*button);
        }

        copyButton_->onClick = [this, &processor] { copyActiveChannel(processor); };

        const int active = processor.getActiveChannel(processor.getCurrentProgram()) == 1 ? 1 : 0;
        channelButtons_[static_cast<size_t>(active)]->setToggleState(true, juce::sendNotification);
    }

    ~Page() override
    {
        for (auto& button : channelButtons_)
            button->setLookAndFeel(nullptr);
    }

    void resized() override
    {
        auto area = getLocalBounds();
        channelButtons_[0]->setBounds(area.removeFromLeft(channelButtonWidth));
        copyButton_->setBounds(area.removeFromLeft(copyButtonWidth));
        channelButtons_[1]->setBounds(area.removeFromLeft(channelButtonWidth));
    }

    // Index 0 is A, 1 is B.
    std::array<std::unique_ptr<juce::TextButton>, 2> channelButtons_;
    // Its toggle state shows the copy direction: off from A to B, on from B to A.
    std::unique_ptr<Button::Copy> copyButton_;
    const juce::StringArray channelNames_{"A", "B"};

private:
    // Copies the lit channel's values onto the other channel of the current program. The copy
    // runs through the processor's guarded program bank, never by writing the slots from here,
    // so it cannot race the audio thread's automation; each channel keeps its own preset path.
    // No parameter moves, so the host is told that the plug-in's state changed: it keeps the
    // copy in its session.
    void copyActiveChannel(Processor& processor)
    {
        int source = -1;
        if (channelButtons_[0]->getToggleState())
            source = 0;
        else if (channelButtons_[1]->getToggleState())
            source = 1;
        if (source < 0)
            return;

        processor.copyChannel(source, 1 - source);
        processor.updateHostDisplay(typename Processor::ChangeDetails().withNonParameterStateChanged(true));
    }

    LookAndFeel lookAndFeel_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Page)
};
} // namespace Zemvia
