#include "ui/editor/FondrelCavindelAudioProcessorEditor.h"

#include "ui/editor/EditorOpeningSize.h"
#include "ui/editor/EditorSliderTexts.h"
#include "ui/editor/ParameterChangeGesture.h"
#include "ui/editor/SettingsFailureNotice.h"
#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/kit/ModalOwnership.h"

#include <BinaryData.h>

namespace
{
using Limits = Zemvia::EditorSizeLimits;

// Artwork layout, in the 1060 x 1300 artwork space.
const juce::Rectangle<int> footswitchBounds{476, 944, 226, 246};
constexpr int sliderTop = 270;
constexpr int sliderWidth = 72;
constexpr int sliderHeight = 394;
constexpr int rateSliderX = 231;
constexpr int depthSliderX = 319;
constexpr int distanceSliderX = 405;
constexpr int intensitySliderX = 493;
constexpr int crossoverSliderX = 580;
constexpr int mixSliderX = 667;
constexpr int levelSliderX = 755;

// The top bar's and the settings panel's own spaces, as wide as the window at scale 1 and scaled
// like the artwork.
constexpr int topBarHeight = 30;
constexpr int settingsPanelHeight = 31;

// Only the switch itself reacts, not its shadow.
constexpr int footswitchHitWidth = 110;
constexpr int footswitchHitHeight = 178;

constexpr double sliderDoubleClickValue = 0.5;
// Division index 3, "1/1".
constexpr int syncDoubleClickIndex = 3;
constexpr int popupHoverTimeoutMs = 2000;

juce::Image imageFromBinaryData(const void* data, int size)
{
    return juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
}

bool isOn(const juce::AudioParameterBool& parameter)
{
    return parameter.get();
}

} // namespace

//==============================================================================
int FondrelCavindelAudioProcessorEditor::LNFTopPopup::getSliderPopupPlacement(juce::Slider&)
{
    return juce::BubbleComponent::above;
}

juce::Font FondrelCavindelAudioProcessorEditor::PopupDisplayFont2xLaf::getSliderPopupFont(juce::Slider&)
{
    return juce::Font(Zemvia::openSansSemiBoldTypeface()).withHeight(28.0f).withExtraKerningFactor(0.05f);
}

int FondrelCavindelAudioProcessorEditor::PopupDisplayFont2xLaf::getSliderPopupPlacement(juce::Slider&)
{
    return juce::BubbleComponent::above;
}

//==============================================================================
FondrelCavindelAudioProcessorEditor::FondrelCavindelAudioProcessorEditor(
    FondrelCavindelAudioProcessor& processor)
    : juce::AudioProcessorEditor(processor)
    , audioProcessor_(processor)
{
    installLookAndFeel();

    // A refused file has been renamed aside; the user is told where it is.
    if (const auto read = readSettings(); read.failed())
        Zemvia::SettingsFailureNotice::shared().report(read, Zemvia::SettingsFailureNotice::notReadTitle);
    installFactoryPresets(false);
    // Saved at once, so that settings which cannot be saved are told while the editor is on the
    // screen: when it closes, the program may be ending too (the Standalone app does), and a
    // box would never appear.
    Zemvia::SettingsFailureNotice::shared().report(writeSettings());

    effectContainer_ = std::make_unique<EffectContainer>(
        imageFromBinaryData(BinaryData::background_png, BinaryData::background_pngSize));
    addAndMakeVisible(*effectContainer_);

    buildFootswitch();
    buildSliders();
    bindSliders();
    buildTopBar();
    buildSettingsPanel();
    // Clicks anywhere in the editor, to recognise what they open.
    addMouseListener(this, true);

    audioProcessor_.requestFullRefresh();

    setResizable(true, true);
    getConstrainer()->setFixedAspectRatio(static_cast<double>(static_cast<float>(Limits::defaultWidth) /
                                                              static_cast<float>(Limits::defaultHeight)));

    firstLayoutPending_ = true;
    const auto size = EditorOpeningSize::forScale(audioProcessor_.guiScale_, defaultWidth_, defaultHeight_);
    setSize(size.x, size.y);
    // Applies the limits and the aspect ratio to the size just set.
    setResizeLimits(Limits::minimumWidth, Limits::minimumHeight, Limits::maximumWidth, Limits::maximumHeight);

    timerCallback();
    startTimerHz(refreshRateHz);
}

FondrelCavindelAudioProcessorEditor::~FondrelCavindelAudioProcessorEditor()
{
    Zemvia::SettingsFailureNotice::shared().report(writeSettings());
    stopTimer();
    removeMouseListener(this);
    setLookAndFeel(nullptr);
    dismissOwnModalComponent();

    sliderBindings_.clear();
    settingsPanel_.reset();
    topPanel_.reset();
    levelKnob_.reset();
    mixKnob_.reset();
    crossoverFreqKnob_.reset();
    intensityKnob_.reset();
    distanceKnob_.reset();
    depthKnob_.reset();
    rateSyncKnob_.reset();
    rateKnob_.reset();
    onSwitch_.reset();
    effectContainer_.reset();

    restoreLookAndFeel();
}

//==============================================================================
void FondrelCavindelAudioProcessorEditor::installLookAndFeel()
{
    previousDefaultLookAndFeel_ = &juce::LookAndFeel::getDefaultLookAndFeel();
    // Windows of their own (popup menus, the About box, value popups on the desktop) are drawn
    // in the product's look too.
    juce::LookAndFeel::setDefaultLookAndFeel(&lnfTopPopup_);
    setLookAndFeel(&lnfTopPopup_);
}

void FondrelCavindelAudioProcessorEditor::restoreLookAndFeel()
{
    // Another editor that opened later has made its own look the default: leave it. Otherwise
    // the look this editor found comes back (another open editor's), or the framework's own.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &lnfTopPopup_)
        return;
    juce::LookAndFeel::setDefaultLookAndFeel(previousDefaultLookAndFeel_.get());
}

//==============================================================================
void FondrelCavindelAudioProcessorEditor::buildFootswitch()
{
    onSwitch_ = std::make_unique<Zemvia4StateButton3PDTShadow>("onSwitch_");
    effectContainer_->addAndMakeVisible(*onSwitch_);
    onSwitch_->setImage(imageFromBinaryData(BinaryData::footswitch_png, BinaryData::footswitch_pngSize));
    onSwitch_->setToggleState(isOn(*audioProcessor_.onBypassParam_), juce::dontSendNotification);
    onSwitch_->setHitArea(footswitchHitWidth, footswitchHitHeight);
    onSwitch_->onClick = [this]
    {
        auto& parameter = *audioProcessor_.onBypassParam_;
        const ParameterChangeGesture gesture(parameter);
        parameter = onSwitch_->getToggleState();
    };
}

template <typename SliderType, typename... ExtraArguments>
std::unique_ptr<SliderType>
FondrelCavindelAudioProcessorEditor::makeSlider(const juce::String& name, double value,
                                                double doubleClickValue, bool initiallyVisible,
                                                ExtraArguments&&... extraArguments)
{
    auto slider = std::make_unique<SliderType>(name, std::forward<ExtraArguments>(extraArguments)...);
    effectContainer_->addChildComponent(*slider);
    slider->setVisible(initiallyVisible);
    slider->setImage(sliderHandle_);
    slider->setValue(value, juce::dontSendNotification);
    slider->setDoubleClickReturnValue(true, doubleClickValue);
    slider->setLookAndFeel(&popupDisplayLaf_);
    // A child of the artwork: drawn in the artwork space and scaled with it.
    slider->setPopupDisplayEnabled(true, true, effectContainer_.get(), popupHoverTimeoutMs);
    slider->setScrollWheelEnabled(true);
    return slider;
}

float FondrelCavindelAudioProcessorEditor::syncSliderValueForIndex(int index)
{
    return static_cast<float>(index) / SyncDivisionTable::maxIndex;
}

void FondrelCavindelAudioProcessorEditor::buildSliders()
{
    // Decoded once; the eight sliders share the one image.
    sliderHandle_ = imageFromBinaryData(BinaryData::sliderhandle_png, BinaryData::sliderhandle_pngSize);
    auto& p = audioProcessor_;
    rateKnob_ =
        makeSlider<ZemviaVerticalSlider>("rateKnob_", p.rateParam_->get(), sliderDoubleClickValue, false);
    rateSyncKnob_ = makeSlider<ZemviaModDelaySyncVerticalSlider>(
        "rateSyncKnob_", syncSliderValueForIndex(p.rateSyncParam_->getIndex()),
        syncSliderValueForIndex(syncDoubleClickIndex), false, p.rateSyncParam_->choices);
    showRateSliderForSync();
    depthKnob_ =
        makeSlider<ZemviaVerticalSlider>("depthKnob_", p.depthParam_->get(), sliderDoubleClickValue, true);
    distanceKnob_ = makeSlider<ZemviaVerticalSlider>("distanceKnob_", p.distanceParam_->get(),
                                                     sliderDoubleClickValue, true);
    intensityKnob_ = makeSlider<ZemviaVerticalSlider>("intensityKnob_", p.intensityParam_->get(),
                                                      sliderDoubleClickValue, true);
    crossoverFreqKnob_ = makeSlider<ZemviaVerticalSlider>("crossoverFreqKnob_", p.crossoverFreqParam_->get(),
                                                          sliderDoubleClickValue, true);
    mixKnob_ = makeSlider<ZemviaVerticalSlider>("mixKnob_", p.mixParam_->get(), sliderDoubleClickValue, true);
    levelKnob_ =
        makeSlider<ZemviaVerticalSlider>("levelKnob_", p.levelParam_->get(), sliderDoubleClickValue, true);
}

void FondrelCavindelAudioProcessorEditor::bindSlider(juce::Slider& slider,
                                                     juce::AudioProcessorParameter& parameter,
                                                     SliderParameterBinding::Assign assign)
{
    sliderBindings_.push_back(std::make_unique<SliderParameterBinding>(slider, parameter, std::move(assign)));
}

void FondrelCavindelAudioProcessorEditor::bindSliders()
{
    auto& p = audioProcessor_;
    // Each assignment notifies the host only when the value really changes.
    const auto bind = [this](juce::Slider& slider, juce::AudioParameterFloat& parameter)
    { bindSlider(slider, parameter, [&parameter](double x) { parameter = static_cast<float>(x); }); };

    rateKnob_->textFromValueFunction = EditorSliderTexts::rate;
    bind(*rateKnob_, *p.rateParam_);
    auto& rateSync = *p.rateSyncParam_;
    bindSlider(*rateSyncKnob_, rateSync,
               [&rateSync](double x) { rateSync = juce::roundToInt(x * SyncDivisionTable::maxIndex); });

    for (auto* slider : {depthKnob_.get(), distanceKnob_.get(), intensityKnob_.get(), levelKnob_.get()})
        slider->textFromValueFunction = EditorSliderTexts::tenfold;
    bind(*depthKnob_, *p.depthParam_);
    bind(*distanceKnob_, *p.distanceParam_);
    bind(*intensityKnob_, *p.intensityParam_);
    bind(*levelKnob_, *p.levelParam_);

    crossoverFreqKnob_->textFromValueFunction = EditorSliderTexts::crossover;
    bind(*crossoverFreqKnob_, *p.crossoverFreqParam_);
    mixKnob_->textFromValueFunction = EditorSliderTexts::mix;
    bind(*mixKnob_, *p.mixParam_);
}

void FondrelCavindelAudioProcessorEditor::buildTopBar()
{
    topPanel_ = std::make_unique<std::remove_reference_t<decltype(*topPanel_)>>(
        audioProcessor_, *this, TopBarOptions{true, false, Limits::defaultWidth, Limits::defaultHeight});
    addAndMakeVisible(*topPanel_);
    topPanel_->gearButton_->onClick = [this]
    {
        audioProcessor_.settingsPanelVisible_ = !audioProcessor_.settingsPanelVisible_.load();
        settingsPanel_->setVisible(audioProcessor_.settingsPanelVisible_.load());
    };
}

void FondrelCavindelAudioProcessorEditor::buildSettingsPanel()
{
    settingsPanel_ =
        std::make_unique<std::remove_reference_t<decltype(*settingsPanel_)>>(audioProcessor_, *this);
    addChildComponent(*settingsPanel_);
    settingsPanel_->setVisible(audioProcessor_.settingsPanelVisible_.load());
    refreshSettingsPanel();

    auto& p = audioProcessor_;
    const auto bind = [](auto& toggle, juce::AudioParameterBool& parameter)
    {
        auto& button = *toggle.button_;
        button.onClick = [&button, &parameter]
        {
            const ParameterChangeGesture gesture(parameter);
            parameter = button.getToggleState();
        };
    };
    bind(*settingsPanel_->syncToggle_, *p.syncOnParam_);
    bind(*settingsPanel_->stereoToggle_, *p.stereoOnParam_);
    bind(*settingsPanel_->reverseToggle_, *p.reverseOnParam_);
    bind(*settingsPanel_->crossoverShiftToggle_, *p.crossoverShiftOnParam_);
    auto& width = *p.widthParam_;
    bindSlider(*settingsPanel_->widthKnob_, width, [&width](double x) { width = static_cast<float>(x); });
}

void FondrelCavindelAudioProcessorEditor::refreshSettingsPanel()
{
    auto& p = audioProcessor_;
    auto& panel = *settingsPanel_;
    constexpr auto quietly = juce::dontSendNotification;
    panel.syncToggle_->button_->setToggleState(isOn(*p.syncOnParam_), quietly);
    panel.stereoToggle_->button_->setToggleState(isOn(*p.stereoOnParam_), quietly);
    panel.reverseToggle_->button_->setToggleState(isOn(*p.reverseOnParam_), quietly);
    panel.crossoverShiftToggle_->button_->setToggleState(isOn(*p.crossoverShiftOnParam_), quietly);
    panel.widthKnob_->setValue(p.widthParam_->get(), quietly);
}

//==============================================================================
void FondrelCavindelAudioProcessorEditor::paint(juce::Graphics& g)
{
    // At most sizes the scaled artwork ends inside the last pixel row or column: that pixel is
    // blended with black, never with whatever lies behind the window.
    g.fillAll(Zemvia::paletteBlack);
}

void FondrelCavindelAudioProcessorEditor::resized()
{
    if (firstLayoutPending_)
    {
        layOutArtwork();
        firstLayoutPending_ = false;
    }

    const float scale = static_cast<float>(getWidth()) / static_cast<float>(Limits::defaultWidth);
    audioProcessor_.guiScale_ = scale;
    // The artwork is shown at half size at scale 1.
    constexpr float artworkAtScaleOne =
        static_cast<float>(Limits::defaultWidth) / static_cast<float>(Limits::artworkWidth);
    effectContainer_->setTransform(juce::AffineTransform::scale(scale * artworkAtScaleOne));
    topPanel_->setBounds(0, 0, Limits::defaultWidth, topBarHeight);
    topPanel_->setTransform(juce::AffineTransform::scale(scale));
    // One unit up: the top bar covers the panel's first row.
    settingsPanel_->setBounds(0, topBarHeight - 1, Limits::defaultWidth, settingsPanelHeight);
    settingsPanel_->setTransform(juce::AffineTransform::scale(scale));
    // Without taking the keyboard focus: that would close another instance's About box, which
    // closes when it loses the focus.
    topPanel_->toFront(false);

    dismissOwnModalComponent();
}

void FondrelCavindelAudioProcessorEditor::layOutArtwork()
{
    effectContainer_->setBounds(0, 0, Limits::artworkWidth, Limits::artworkHeight);
    onSwitch_->setBounds(footswitchBounds);
    const auto place = [](juce::Component& c, int x)
    { c.setBounds(x, sliderTop, sliderWidth, sliderHeight); };
    place(*rateKnob_, rateSliderX);
    place(*rateSyncKnob_, rateSliderX);
    place(*depthKnob_, depthSliderX);
    place(*distanceKnob_, distanceSliderX);
    place(*intensityKnob_, intensitySliderX);
    place(*crossoverFreqKnob_, crossoverSliderX);
    place(*mixKnob_, mixSliderX);
    place(*levelKnob_, levelSliderX);
}

void FondrelCavindelAudioProcessorEditor::mouseDown(const juce::MouseEvent&)
{
    adoptNewModalComponent();
}

void FondrelCavindelAudioProcessorEditor::mouseUp(const juce::MouseEvent&)
{
    adoptNewModalComponent();
}

void FondrelCavindelAudioProcessorEditor::adoptNewModalComponent()
{
    // While something modal is open elsewhere, clicks never reach this editor: whatever is
    // modal right after one of its own clicks was opened by that click.
    auto* modal = juce::Component::getCurrentlyModalComponent();
    if (modal != nullptr && !Zemvia::ModalOwnership::hasOwner(*modal))
        Zemvia::ModalOwnership::setOwner(*modal, *this);
}

void FondrelCavindelAudioProcessorEditor::dismissOwnModalComponent()
{
    // Only what this editor opened: another instance's menu or the host's dialog stays open.
    if (auto* modal = Zemvia::ModalOwnership::currentModalBelongingTo(*this))
        modal->exitModalState(0);
}

//==============================================================================
void FondrelCavindelAudioProcessorEditor::timerCallback()
{
    auto& p = audioProcessor_;
    if (EditorSharedState::takeRequest(p.controlsNeedUpdate_))
        refreshControls();
    if (EditorSharedState::takeRequest(p.presetNameNeedsUpdate_))
        topPanel_->selectChannel(p.getActiveChannel(p.getCurrentProgram()), false);
    if (EditorSharedState::takeRequest(p.presetListNeedsUpdate_))
        topPanel_->presetList_->refreshModifiedMark();
}

void FondrelCavindelAudioProcessorEditor::showRateSliderForSync()
{
    const bool synced = isOn(*audioProcessor_.syncOnParam_);
    rateKnob_->setVisible(!synced);
    rateSyncKnob_->setVisible(synced);
}

void FondrelCavindelAudioProcessorEditor::refreshControls()
{
    // Without notification: nothing is written back to the host.
    auto& p = audioProcessor_;
    constexpr auto quietly = juce::dontSendNotification;
    onSwitch_->setToggleState(isOn(*p.onBypassParam_), quietly);
    rateKnob_->setValue(p.rateParam_->get(), quietly);
    rateSyncKnob_->setValue(syncSliderValueForIndex(p.rateSyncParam_->getIndex()), quietly);
    showRateSliderForSync();
    depthKnob_->setValue(p.depthParam_->get(), quietly);
    distanceKnob_->setValue(p.distanceParam_->get(), quietly);
    intensityKnob_->setValue(p.intensityParam_->get(), quietly);
    crossoverFreqKnob_->setValue(p.crossoverFreqParam_->get(), quietly);
    mixKnob_->setValue(p.mixParam_->get(), quietly);
    levelKnob_->setValue(p.levelParam_->get(), quietly);
    refreshSettingsPanel();
}

void FondrelCavindelAudioProcessorEditor::actionListenerCallback(const juce::String&)
{
    // Never registered with a broadcaster: nothing to do.
}
