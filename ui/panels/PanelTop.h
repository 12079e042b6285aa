#pragma once

#include "ui/about/AboutBox.h"
#include "ui/kit/ButtonGear.h"
#include "ui/kit/ButtonLogo.h"
#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/panels/Page.h"
#include "ui/panels/TopBarOptions.h"
#include "ui/presets/PresetList.h"
#include "ui/presets/PresetMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Zemvia::Fondrel::Panel
{
// The strip across the top of the editor, laid out in a 530 x 30 space that the editor scales:
// the logo (opens the About box), the preset menu, the preset list, the A/B page and the gear
// (its action is the editor's). It also switches the current program between its channels.
template <typename Processor, typename Editor>
class Top : public juce::Component
{
public:
    static constexpr int barWidth = 530;
    static constexpr int barHeight = 30;

    Top(Processor& processor, Editor& editor, TopBarOptions options)
        : audioProcessor_(processor)
        , editor_(editor)
        , options_(options)
    {
        setComponentID(topLabel);

        logoButton_ = std::make_unique<Button::Logo>();
        logoButton_->onClick = [this] { About::showAboutBox(&editor_, options_.showFftCredit); };
        addAndMakeVisible(*logoButton_);

        presetMenu_ = std::make_unique<Menu::Preset<Processor, Editor>>(processor, editor, options_.baseWidth,
                                                                        options_.baseHeight);
        addAndMakeVisible(*presetMenu_);

        presetList_ = std::make_unique<List::Preset<Processor, Editor>>(processor, editor);
        addAndMakeVisible(*presetList_);

        page_ = std::make_unique<Page<Processor>>(processor);
        addAndMakeVisible(*page_);
        for (int channel = 0; channel < 2; ++channel)
        {
            auto& button = *page_->channelButtons_[static_cast<size_t>(channel)];
            // The radio group also calls the handler of the button it switches off, before the
            // clicked one is on: only the button that ends up lit applies its channel, so one
            // click sends each value to the host once and leaves one button lit.
            button.onClick = [this, channel, &button]
            {
                if (button.getToggleState())
                    selectChannel(channel, true);
            };
        }

        gearButton_ = std::make_unique<Button::Gear>();
        addChildComponent(*gearButton_);
        gearButton_->setVisible(options_.showGear);
    }

    ~Top() override
    {
        gearButton_.reset();
        page_.reset();
        presetList_.reset();
        presetMenu_.reset();
        logoButton_.reset();
    }

    void paint(juce::Graphics& g) override { g.fillAll(paletteBlack); }

    void resized() override
    {
        auto area = getLocalBounds();
        logoButton_->setBounds(area.removeFromLeft(30));
        area.removeFromLeft(70);
        presetMenu_->setBounds(area.removeFromLeft(30).reduced(4));
        gearButton_->setBounds(getLocalBounds().removeFromRight(30));
        page_->setBounds(getLocalBounds().removeFromRight(127));

        const auto menuRight = presetMenu_->getRight();
        presetList_->setBounds(area.withWidth(juce::jmin(area.getWidth(), page_->getX() - menuRight)));
    }

    // Shows channel (0 for A, 1 for B) of the current program: its preset in the list, its
    // button lit and the copy arrow pointing away from it. With apply, the channel is first made
    // active and its stored values go to the host parameters; that runs through the processor's
    // guarded A/B switch (processing suspended, the slots under their lock), so a change the
    // audio thread posts meanwhile lands in the channel it was meant for.
    void selectChannel(int channel, bool apply)
    {
        channel = channel == 1 ? 1 : 0;
        if (apply)
        {
            audioProcessor_.selectActiveChannel(channel);
            audioProcessor_.updateHostDisplay(juce::AudioProcessorListener::ChangeDetails()
                                                  .withLatencyChanged(true)
                                                  .withParameterInfoChanged(true)
                                                  .withProgramChanged(true));
        }

        presetList_->showPreset(audioProcessor_.getPresetPath(audioProcessor_.getCurrentProgram(), channel));
        page_->copyButton_->setToggleState(channel != 0, juce::dontSendNotification);
        page_->channelButtons_[static_cast<size_t>(channel)]->setToggleState(true,
                                                                             juce::dontSendNotification);
    }

    Processor& audioProcessor_;
    Editor& editor_;
    const TopBarOptions options_;
    std::unique_ptr<Button::Logo> logoButton_;
    std::unique_ptr<Menu::Preset<Processor, Editor>> presetMenu_;
    std::unique_ptr<List::Preset<Processor, Editor>> presetList_;
    std::unique_ptr<Page<Processor>> page_;
    std::unique_ptr<Button::Gear> gearButton_;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Top)
};
} // namespace Zemvia::Fondrel::Panel
