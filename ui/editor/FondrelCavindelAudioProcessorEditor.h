#pragma once

#include "processor/FondrelCavindelAudioProcessor.h"
#include "ui/editor/EditorSettings.h"
#include "ui/editor/EffectContainer.h"
#include "ui/editor/SliderParameterBinding.h"
#include "ui/kit/LookAndFeel.h"
#include "ui/kit/Zemvia4StateButton3PDTShadow.h"
#include "ui/kit/ZemviaModDelaySyncVerticalSlider.h"
#include "ui/kit/ZemviaVerticalSlider.h"
#include "ui/panels/PanelSettingsCavindelSetting.h"
#include "ui/panels/PanelTop.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The plug-in's window: the artwork with the footswitch and eight image sliders, scaled as a
// whole. The controls read the host parameters when they are built and assign them when the
// user moves them, each move inside a change gesture; a 24 Hz timer serves the processor's
// three requests (controls, shown preset, preset list's modified mark). The per-user settings
// (default size, factory presets) are read when the editor opens and written when it closes.
//
// Everything here runs on the message thread. Parameter values are read through the
// parameters' own atomics, so automation arriving on other threads is safe to read.
class FondrelCavindelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                            public juce::Timer,
                                            public juce::ActionListener,
                                            public Zemvia::EditorSettings
{
public:
    static constexpr int refreshRateHz = 24;

    explicit FondrelCavindelAudioProcessorEditor(FondrelCavindelAudioProcessor& processor);
    ~FondrelCavindelAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    // The editor listens to no broadcaster: the sliders' change messages reach no one, and this
    // callback, which the editor's interface as an action listener requires, ignores any message.
    void actionListenerCallback(const juce::String& message) override;

    // Any component of the editor pressed or released: what became modal through it (a menu,
    // the About box) is this editor's.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    float getGuiScale() const { return audioProcessor_.guiScale_.load(); }
    // The preset list reads the preset folder again and shows the preset at path.
    void reloadPresetList(const juce::String& path);

    // The editor's look and process-wide default: value popups always open above their slider.
    class LNFTopPopup : public Zemvia::LookAndFeel
    {
    public:
        int getSliderPopupPlacement(juce::Slider&) override;
    };

    // The sliders' look: value popups in the kit's text font at twice its height (they are
    // drawn in the artwork space, which is shown at half size), always above the slider.
    class PopupDisplayFont2xLaf : public Zemvia::LookAndFeel
    {
    public:
        juce::Font getSliderPopupFont(juce::Slider&) override;
        int getSliderPopupPlacement(juce::Slider&) override;
    };

    LNFTopPopup lnfTopPopup_;
    PopupDisplayFont2xLaf popupDisplayLaf_;
    FondrelCavindelAudioProcessor& audioProcessor_;

    std::unique_ptr<EffectContainer> effectContainer_;
    std::unique_ptr<Zemvia4StateButton3PDTShadow> onSwitch_;
    std::unique_ptr<ZemviaVerticalSlider> rateKnob_;
    std::unique_ptr<ZemviaModDelaySyncVerticalSlider> rateSyncKnob_;
    std::unique_ptr<ZemviaVerticalSlider> depthKnob_;
    std::unique_ptr<ZemviaVerticalSlider> distanceKnob_;
    std::unique_ptr<ZemviaVerticalSlider> intensityKnob_;
    std::unique_ptr<ZemviaVerticalSlider> crossoverFreqKnob_;
    std::unique_ptr<ZemviaVerticalSlider> mixKnob_;
    std::unique_ptr<ZemviaVerticalSlider> levelKnob_;
    std::unique_ptr<
        Zemvia::Fondrel::Panel::Top<FondrelCavindelAudioProcessor, FondrelCavindelAudioProcessorEditor>>
        topPanel_;
    std::unique_ptr<Zemvia::Fondrel::Panel::Settings::CavindelSetting<FondrelCavindelAudioProcessor,
                                                                      FondrelCavindelAudioProcessorEditor>>
        settingsPanel_;

private:
    void installLookAndFeel();
    void restoreLookAndFeel();
    void buildFootswitch();
    template <typename SliderType, typename... ExtraArguments>
    std::unique_ptr<SliderType> makeSlider(const juce::String& name, double value, double doubleClickValue,
                                           bool initiallyVisible, ExtraArguments&&... extraArguments);
    void buildSliders();
    void bindSliders();
    void bindSlider(juce::Slider& slider, juce::AudioProcessorParameter& parameter,
                    SliderParameterBinding::Assign assign);
    void buildTopBar();
    void buildSettingsPanel();
    void refreshSettingsPanel();
    void layOutArtwork();
    void refreshControls();
    void showRateSliderForSync();
    void dismissOwnModalComponent();
    void adoptNewModalComponent();

    static float syncSliderValueForIndex(int index);

    // The default look-and-feel that was in place when this editor opened: it comes back when
    // this editor closes, if it still exists and this editor's look is still the default.
    juce::WeakReference<juce::LookAndFeel> previousDefaultLookAndFeel_;
    bool firstLayoutPending_ = false;
    juce::Image sliderHandle_;
    // The nine sliders' ties to their parameters; they go before the sliders.
    std::vector<std::unique_ptr<SliderParameterBinding>> sliderBindings_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FondrelCavindelAudioProcessorEditor)
};
