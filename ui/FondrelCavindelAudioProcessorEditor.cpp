/*
 * Builds the editor: an artwork container holding a footswitch and eight vertical sliders, laid
 * out once in artwork coordinates and then scaled as a whole to the window width. The sliders
 * write their parameters through onValueChange. The way back runs on a timer, which copies every
 * parameter into the controls without notification whenever the processor has flagged a request.
 * The constructor makes its look-and-feel the process-wide default, and the destructor restores
 * the one it found. Popup menus opened through that look are tied to the component they were
 * opened for, so resizing and closing the editor dismiss only what it owns.
 */
#include "ui/FondrelCavindelAudioProcessorEditor.h"

#include "ui/EditorOpeningSize.h"
#include "ui/EditorSliderTexts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/GuiKitHeaderConstants.h"
#include "ui/kit/ModalOwnership.h"

#include <BinaryData.h>

namespace
{
using Limits = Zemvia::EditorSizeLimits;

// Artwork layout, in the 1060 x 1300 artwork space.
const juce::Rectangle<int> footswitchBounds{476, 944, 226, 246};
// Left edges in artwork space. Every slider shares the same top, width and height, and the rate
// and synced-rate sliders share one slot.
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

// Only the switch itself reacts, not its shadow.
constexpr int footswitchHitWidth = 110;
constexpr int footswitchHitHeight = 178;

// The double-click value for all seven continuous sliders.
constexpr double sliderDoubleClickValue = 0.5;
// Division index 3, "1/1".
constexpr int syncDoubleClickIndex = 3;
// How long the value bubble stays after the mouse stops hovering.
constexpr int popupHoverTimeoutMs = 2000;

juce::Image imageFromBinaryData(const void* data, int size)
{
    // An unreadable resource gives an invalid Image rather than an error.
    return juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size));
}

bool isOn(const juce::AudioParameterBool& parameter)
{
    return parameter.get();
}

// Menus opened while a look-and-feel of ours prepares them: the target the menu was opened for
// is known to the first hook and the window to the second, one right after the other.
juce::Component::SafePointer<juce::Component>& pendingMenuTarget()
{
    // One slot shared by every editor instance. As a SafePointer, it reads back null if the target
    // is deleted between the two hooks.
    static juce::Component::SafePointer<juce::Component> target;
    return target;
}
} // namespace

//==============================================================================
int FondrelCavindelAudioProcessorEditor::LNFTopPopup::getSliderPopupPlacement(juce::Slider&)
{
    // Value bubbles open above the slider.
    return juce::BubbleComponent::above;
}

juce::Component* FondrelCavindelAudioProcessorEditor::LNFTopPopup::getParentComponentForMenuOptions(
    const juce::PopupMenu::Options& options)
{
    // Remembered for preparePopupMenuWindow, which is handed only the window of the same menu.
    pendingMenuTarget() = options.getTargetComponent();
    return Zemvia::LookAndFeel::getParentComponentForMenuOptions(options);
}

void FondrelCavindelAudioProcessorEditor::LNFTopPopup::preparePopupMenuWindow(juce::Component& newWindow)
{
    Zemvia::LookAndFeel::preparePopupMenuWindow(newWindow);
    // The menu window is recorded as owned by its target, which lets ModalOwnership tie it to that
    // component later.
    if (auto* target = pendingMenuTarget().getComponent())
        Zemvia::ModalOwnership::setOwner(newWindow, *target);
    // Cleared so that a later menu opened without a target does not inherit this one.
    pendingMenuTarget() = nullptr;
}

juce::Font FondrelCavindelAudioProcessorEditor::PopupDisplayFont2xLaf::getSliderPopupFont(juce::Slider&)
{
    // Parented to the artwork container, so the container's half-scale transform shows this
    // 28-unit font at 14 pixels when the window is at scale 1.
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
    // Runs before any child or popup exists, so they all find this look.
    installLookAndFeel();

    readSettings();
    installFactoryPresets(false);

    effectContainer_ = std::make_unique<EffectContainer>(
        imageFromBinaryData(BinaryData::background_png, BinaryData::background_pngSize));
    addAndMakeVisible(*effectContainer_);

    buildFootswitch();
    buildSliders();
    bindSliders();

    // Done before the explicit timerCallback below, which refreshes the controls only when a
    // request is pending.
    audioProcessor_.requestFullRefresh();

    setResizable(true, true);
    getConstrainer()->setFixedAspectRatio(static_cast<double>(static_cast<float>(Limits::defaultWidth) /
                                                              static_cast<float>(Limits::defaultHeight)));

    // Set before setSize, because setSize calls resized(), which lays out the artwork only while
    // this flag is set.
    firstLayoutPending_ = true;
    // Opens at the scale stored by the last resized() call, since guiScale_ lives in the processor
    // and outlasts each editor.
    const auto size =
        EditorOpeningSize::forStoredScale(audioProcessor_.guiScale_.load(), defaultWidth_, defaultHeight_);
    setSize(size.x, size.y);
    // Applies the limits and the aspect ratio to the size just set.
    setResizeLimits(Limits::minimumWidth, Limits::minimumHeight, Limits::maximumWidth, Limits::maximumHeight);

    // One tick now, so the controls match the processor before the first timer interval has
    // passed.
    timerCallback();
    startTimerHz(refreshRateHz);
}

FondrelCavindelAudioProcessorEditor::~FondrelCavindelAudioProcessorEditor()
{
    // Settings are written before anything is torn down, and a failed write still shows a warning
    // box.
    writeSettings();
    stopTimer();
    // The editor stops pointing at its own look before the look-and-feel members are destroyed.
    setLookAndFeel(nullptr);
    dismissOwnModalComponent();

    // Children are released explicitly, sliders first and the footswitch and container last, while
    // the look-and-feel objects they point to still exist.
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

    // Last, once no component of this editor uses lnfTopPopup_ any more.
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

juce::Result FondrelCavindelAudioProcessorEditor::writeSettings()
{
    const auto result = Zemvia::EditorSettings::writeSettings();
    if (result.failed())
        Zemvia::Dialogs::showOkBox("Fondrel Cavindel",
                                   "The settings could not be saved.\n" + result.getErrorMessage(), nullptr,
                                   {}, static_cast<int>(juce::MessageBoxIconType::WarningIcon));
    // The failure is both shown to the user and returned.
    return result;
}

//==============================================================================
void FondrelCavindelAudioProcessorEditor::buildFootswitch()
{
    onSwitch_ = std::make_unique<Zemvia4StateButton3PDTShadow>("onSwitch_");
    effectContainer_->addAndMakeVisible(*onSwitch_);
    onSwitch_->setImage(imageFromBinaryData(BinaryData::footswitch_png, BinaryData::footswitch_pngSize));
    // Starts from the parameter's state without firing onClick, so opening the editor never writes
    // the parameter.
    onSwitch_->setToggleState(isOn(*audioProcessor_.onBypassParam_), juce::dontSendNotification);
    // Clicks count only in the 110 x 178 area, which is smaller than the switch's 226 x 246
    // bounds.
    onSwitch_->setHitArea(footswitchHitWidth, footswitchHitHeight);
    // Assigning to the bool parameter goes through its operator=, which notifies the host.
    onSwitch_->onClick = [this] { *audioProcessor_.onBypassParam_ = onSwitch_->getToggleState(); };
}

template <typename SliderType>
std::unique_ptr<SliderType>
FondrelCavindelAudioProcessorEditor::makeSlider(const juce::String& name, double value,
                                                double doubleClickValue, bool initiallyVisible)
{
    auto slider = std::make_unique<SliderType>(name);
    // Added hidden and then shown on request, so the two rate sliders can share one slot with only
    // one visible.
    effectContainer_->addChildComponent(*slider);
    slider->setVisible(initiallyVisible);
    slider->setImage(imageFromBinaryData(BinaryData::sliderhandle_png, BinaryData::sliderhandle_pngSize));
    // No notification, so setting the initial value fires no onValueChange.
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
    // Maps a division index onto 0..1: index 0 gives 0 and maxIndex gives 1. The onValueChange
    // bound in bindSliders rounds the inverse.
    return static_cast<float>(index) / SyncDivisionTable::maxIndex;
}

void FondrelCavindelAudioProcessorEditor::buildSliders()
{
    auto& p = audioProcessor_;
    // Both rate sliders are created hidden, and showRateSliderForSync then shows whichever one the
    // sync parameter selects.
    rateKnob_ =
        makeSlider<ZemviaVerticalSlider>("rateKnob_", p.rateParam_->get(), sliderDoubleClickValue, false);
    rateSyncKnob_ = makeSlider<ZemviaModDelaySyncVerticalSlider>(
        "rateSyncKnob_", syncSliderValueForIndex(p.rateSyncParam_->getIndex()),
        syncSliderValueForIndex(syncDoubleClickIndex), false);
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

void FondrelCavindelAudioProcessorEditor::bindSliders()
{
    auto& p = audioProcessor_;
    // Each assignment notifies the host only when the value really changes.
    const auto bind = [](ZemviaVerticalSlider& slider, juce::AudioParameterFloat& parameter)
    { slider.onValueChange = [&slider, &parameter] { parameter = static_cast<float>(slider.getValue()); }; };

    rateKnob_->textFromValueFunction = EditorSliderTexts::rate;
    bind(*rateKnob_, *p.rateParam_);
    // Snaps to the nearest division: a slider value at index position 3.5 gives 4, because
    // roundToInt rounds halves up.
    rateSyncKnob_->onValueChange = [this]
    {
        *audioProcessor_.rateSyncParam_ =
            juce::roundToInt(rateSyncKnob_->getValue() * SyncDivisionTable::maxIndex);
    };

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

//==============================================================================
void FondrelCavindelAudioProcessorEditor::paint(juce::Graphics& g)
{
    // At most sizes the scaled artwork ends inside the last pixel row or column: that pixel is
    // blended with black, never with whatever lies behind the window.
    g.fillAll(Zemvia::paletteBlack);
}

void FondrelCavindelAudioProcessorEditor::resized()
{
    // The artwork is laid out only once, in fixed artwork coordinates; later resizes only change
    // the container's transform.
    if (firstLayoutPending_)
    {
        layOutArtwork();
        firstLayoutPending_ = false;
    }

    // A window 1.5 times baseWidth wide gives scale 1.5, which is stored for the next editor to
    // open at, and the artwork is drawn at 0.75.
    const float scale = static_cast<float>(getWidth()) / baseWidth;
    audioProcessor_.guiScale_ = scale;
    effectContainer_->setTransform(juce::AffineTransform::scale(scale * 0.5f));

    // Every modal window this editor owns is closed on each resize.
    dismissOwnModalComponent();
}

void FondrelCavindelAudioProcessorEditor::layOutArtwork()
{
    // The container keeps the full artwork size; only its transform scales it.
    effectContainer_->setBounds(0, 0, artworkWidth, artworkHeight);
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

void FondrelCavindelAudioProcessorEditor::dismissOwnModalComponent()
{
    // Only what this editor opened: another instance's menu or the host's dialog stays open.
    if (auto* modal = Zemvia::ModalOwnership::currentModalBelongingTo(*this))
        modal->exitModalState(0);
}

//==============================================================================
void FondrelCavindelAudioProcessorEditor::timerCallback()
{
    // refreshControls runs only when takeRequest reports a pending request in controlsNeedUpdate_.
    if (EditorSharedState::takeRequest(audioProcessor_.controlsNeedUpdate_))
        refreshControls();
}

void FondrelCavindelAudioProcessorEditor::showRateSliderForSync()
{
    // Exactly one of the two rate sliders is visible at any time, chosen by the sync switch.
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
    // Converted through the same index mapping as at build time, so the slider lands exactly on a
    // division.
    rateSyncKnob_->setValue(syncSliderValueForIndex(p.rateSyncParam_->getIndex()), quietly);
    showRateSliderForSync();
    depthKnob_->setValue(p.depthParam_->get(), quietly);
    distanceKnob_->setValue(p.distanceParam_->get(), quietly);
    intensityKnob_->setValue(p.intensityParam_->get(), quietly);
    crossoverFreqKnob_->setValue(p.crossoverFreqParam_->get(), quietly);
    mixKnob_->setValue(p.mixParam_->get(), quietly);
    levelKnob_->setValue(p.levelParam_->get(), quietly);
}

// Action messages are accepted and ignored, because controls are refreshed only by the timer.
void FondrelCavindelAudioProcessorEditor::actionListenerCallback(const juce::String&) {}
