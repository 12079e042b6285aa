#pragma once

#include "EditorSharedState.h"
#include "EffectModuleLink.h"
#include "ParameterInfo.h"
#include "PatchDocument.h"
#include "PatchFormat.h"
#include "PatchLoadResult.h"
#include "ProcessingSuspension.h"
#include "ProgramBank.h"
#include "ProgramSlot.h"
#include "engine/Cavindel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The plug-in instance the host creates: the rotary module, fourteen host parameters, twelve
// program slots with channels A and B, and the patch XML of host state and preset files. This
// class is the host's side of it; the work is done by its parts:
//   ProgramBank       the slots, what is live, the slot lock, posted changes, bulk changes;
//   PatchDocument     building and applying the patch XML;
//   EffectModuleLink  handing parameter values to the module;
//   EditorSharedState (a base) the view settings and requests the editor polls.
//
// Threads. processBlock runs on the audio thread and touches neither the slots nor any lock.
// Parameter changes arrive on any thread (also the audio thread and while processing is
// suspended) and take no lock: the value goes to the module's lock-free hand-over at once, and
// the slot write is posted to the program bank (see ProgramBank for its locking rules).
class FondrelCavindelAudioProcessor : public juce::AudioProcessor,
                                      public juce::AudioProcessorParameter::Listener,
                                      public EditorSharedState
{
public:
    static constexpr int numPrograms = ProgramBank::numPrograms;
    static constexpr int numChannels = ProgramSlot::numChannels;
    static constexpr int numParameters = kNumCavindelParameters;
    static constexpr const char* productName = PatchFormat::productName;
    static constexpr const char* presetExtension = EditorSharedState::presetExtension;
    static constexpr const char* defaultPresetFileName = "Black Hole.zcvdp";
    // The one product identifier, written as "deviceProductID" and compared on preset load.
    static constexpr const char* productIdentifier = PatchFormat::productIdentifier;

    // Makes the editor of a processor. The processor knows no interface: the plug-in hands it
    // the factory of its editor, and a processor made without one has no editor.
    using EditorFactory = std::unique_ptr<juce::AudioProcessorEditor> (*)(FondrelCavindelAudioProcessor&);

    explicit FondrelCavindelAudioProcessor(EditorFactory editorFactory = nullptr);
    ~FondrelCavindelAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return currentProgram_.load(); }
    void setCurrentProgram(int index) override { programBank_.selectProgram(index); }
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    // As setStateInformation, which cannot say whether it took the state: false, with nothing
    // changed, when the bytes are not a state of this plug-in.
    bool restoreState(const void* data, int sizeInBytes);
    void setCurrentProgramStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    //==============================================================================
    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

    //==============================================================================
    // Module synchronisation.
    // The same work whether preparation calls it or a bulk change.
    void resyncEffectModule(bool /*calledFromPrepare*/) { moduleLink_.resync(); }
    void resyncEffectModuleIfPrepared() { programBank_.resyncModuleIfPrepared(); }

    //==============================================================================
    // Parameters and routing.
    void applyParameterChange(int index, float newValue);
    void setParameterValue(int index, float normalisedValue);
    float getStoredParameterValue(int index) { return programBank_.getLiveValue(index); }
    void updateEffectModuleParameter(int index) { moduleLink_.update(index); }
    juce::String getParameterInfoName(int index) const;
    float getInitialParameterValue(int index) const;
    const std::vector<ParameterInfo>& getParameterInfos() const { return parameterInfos_; }

    //==============================================================================
    // Program slots.
    void initialiseProgramSlots() { programBank_.initialise(initialSlotValues(), defaultPresetFileName); }
    void loadPresetIntoAllSlots(const juce::String& presetName);

    // Guarded slot access for the user interface (message thread) and tools.
    ProgramSlot getProgramSlot(int slot) { return programBank_.getSlot(slot); }
    int getActiveChannel(int slot) { return programBank_.getActiveChannel(slot); }
    juce::String getPresetPath(int slot, int channel) { return programBank_.getPresetPath(slot, channel); }
    void setPresetPath(int slot, int channel, const juce::String& path)
    {
        programBank_.setPresetPath(slot, channel, path);
    }
    float getSlotValue(int slot, int channel, int index)
    {
        return programBank_.getValue(slot, channel, index);
    }
    void setSlotValue(int slot, int channel, int index, float value)
    {
        programBank_.setValue(slot, channel, index, value);
    }
    // Copies the values of one channel of the current slot onto the other; each channel keeps
    // its own preset path.
    void copyChannel(int sourceChannel, int destinationChannel)
    {
        programBank_.copyChannel(sourceChannel, destinationChannel);
    }
    // The A/B switch: makes channel live in the current slot and pushes its values to the
    // parameters and the module under suspended processing.
    void selectActiveChannel(int channel) { programBank_.selectChannel(channel); }

    // The product's user preset folder (documents/Zemvia/Presets/FondrelCavindel).
    static juce::File getUserPresetFolder();

    //==============================================================================
    // Patch XML.
    juce::XmlElement createPatchXml(bool forPresetFile)
    {
        return patchDocument_.createPatchXml(forPresetFile);
    }
    juce::XmlElement createCurrentProgramXml() { return patchDocument_.createCurrentProgramXml(); }
    void addValueElements(juce::XmlElement& parent, int slot, int channel)
    {
        patchDocument_.addValueElements(parent, slot, channel);
    }
    void addValueElement(juce::XmlElement& parent, int slot, int channel, int index, int maxValue,
                         bool isInteger)
    {
        patchDocument_.addValueElement(parent, slot, channel, index, maxValue, isInteger);
    }

    int applyPatchXml(const juce::XmlElement* xml, bool isPresetFile);
    void applyValueElementsToParameters(const juce::XmlElement* firstValue)
    {
        patchDocument_.applyValueElementsToParameters(firstValue);
    }
    void applyValueElementsToSlot(const juce::XmlElement* firstValue, int slot, int channel)
    {
        patchDocument_.applyValueElementsToSlot(firstValue, slot, channel);
    }
    bool differsFromPatch(const juce::XmlElement* xml) { return patchDocument_.differsFromPatch(xml); }
    bool applyCurrentProgramXml(const juce::XmlElement& xml)
    {
        return patchDocument_.applyCurrentProgramXml(xml);
    }
    void findStoredValueByName(const juce::XmlElement& valueElement, int& maxValue, float& storedValue)
    {
        patchDocument_.findStoredValueByName(valueElement, maxValue, storedValue);
    }

    // Preset documents from outside: parsed with a size limit and without any access to other
    // files. Null when the text or file cannot be used.
    static std::unique_ptr<juce::XmlElement> parsePresetText(const juce::String& text);
    static std::unique_ptr<juce::XmlElement> readPresetFile(const juce::File& file);

    //==============================================================================
    // Read-only views for the editor, tools and tests.
    const Cavindel& getEffectModule() const { return effectModule_; }
    bool isPrepared() const { return prepared_.load(); }
    float getTempoBpm() const { return tempoBpm_.load(); }
    int getCurrentBlockSize() const { return currentBlockSize_; }
    int getLargestBlockSize() const { return largestBlockSize_; }
    float getPreparedSampleRate() const { return preparedSampleRate_; }

    //==============================================================================
    // Shared with the editor besides EditorSharedState: the module is synchronised with the
    // parameters (single changes then also start the module's own update).
    std::atomic<bool> effectModuleSynced_{false};

private:
    // The editor reads and assigns the fourteen parameter objects directly.
    friend class FondrelCavindelAudioProcessorEditor;

    static void silenceNonFiniteSamples(float* samples, int numSamples) noexcept;
    void createHostParameters();
    template <typename Parameter>
    Parameter* parameterAs(int index) const;
    ProgramBank::Values initialSlotValues() const;

    const EditorFactory editorFactory_;
    int currentBlockSize_ = 512;
    int largestBlockSize_ = 0;
    float preparedSampleRate_ = 44100.0f;
    std::atomic<int> currentProgram_{0};
    std::array<ProgramSlot, numPrograms> programSlots_;
    std::vector<ParameterInfo> parameterInfos_;
    std::atomic<float> tempoBpm_{120.0f};
    juce::AudioPlayHead* currentPlayHead_ = nullptr;
    juce::AudioPlayHead::PositionInfo positionInfo_;

    juce::AudioParameterBool* onBypassParam_ = nullptr;
    juce::AudioParameterBool* reverseOnParam_ = nullptr;
    juce::AudioParameterFloat* rateParam_ = nullptr;
    juce::AudioParameterChoice* rateSyncParam_ = nullptr;
    juce::AudioParameterFloat* depthParam_ = nullptr;
    juce::AudioParameterFloat* distanceParam_ = nullptr;
    juce::AudioParameterFloat* intensityParam_ = nullptr;
    juce::AudioParameterBool* crossoverShiftOnParam_ = nullptr;
    juce::AudioParameterFloat* crossoverFreqParam_ = nullptr;
    juce::AudioParameterFloat* mixParam_ = nullptr;
    juce::AudioParameterFloat* levelParam_ = nullptr;
    juce::AudioParameterFloat* widthParam_ = nullptr;
    juce::AudioParameterBool* stereoOnParam_ = nullptr;
    juce::AudioParameterBool* syncOnParam_ = nullptr;
    // The same fourteen objects by index, for the routing.
    ProgramBank::Parameters parameterObjects_{};

    std::atomic<bool> prepared_{false};
    Cavindel effectModule_;

    // The parts; each keeps references to the members above.
    ProcessingSuspension suspension_{*this};
    EffectModuleLink moduleLink_{effectModule_, parameterObjects_, effectModuleSynced_, prepared_, tempoBpm_};
    ProgramBank programBank_{programSlots_, currentProgram_, parameterObjects_,
                             moduleLink_,   suspension_,     *this};
    PatchDocument patchDocument_{programBank_, parameterInfos_, parameterObjects_, *this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FondrelCavindelAudioProcessor)
};
