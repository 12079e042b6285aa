#include "FondrelCavindelAudioProcessor.h"

#include "ParameterValueText.h"
#include "PatchXmlCodec.h"
#include "engine/SyncDivisionTable.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr const char* patchTag = "zemviaPatch";
constexpr const char* deviceNameTag = "DeviceName";
constexpr const char* propertiesTag = "Properties";
constexpr const char* presetTag = "Preset";
constexpr const char* channelTag = "Channel";
constexpr const char* valueTag = "Value";
constexpr const char* miscellaneousTag = "MISCELLANEOUS";
constexpr const char* idAttribute = "id";
constexpr const char* valueAttribute = "value";
constexpr const char* viewSettingId = "VIEW";
constexpr const char* scaleSettingId = "SCALE";
constexpr const char* deviceVersion = "1.0.0";
constexpr const char* presetVersion = "1.0";

// Sample rates a host may sensibly run us at; anything else is limited to this range, and a
// rate that is not a positive number keeps the previous one.
constexpr float minimumSampleRate = 8000.0f;
constexpr float maximumSampleRate = 768000.0f;
// The module's buffers are sized for the prepared block; longer host blocks are processed in
// pieces of that size, so an absurd size is not worth allocating.
constexpr int maximumPreparedBlockSize = 1 << 16;

// Children that are elements in the XML sense: the framework keeps text between elements as
// text elements of its own, which never count as a slot, channel or value.
const juce::XmlElement* firstElement(const juce::XmlElement* element)
{
    while (element != nullptr && element->isTextElement())
        element = element->getNextElement();
    return element;
}

const juce::XmlElement* nextElement(const juce::XmlElement* element)
{
    return firstElement(element->getNextElement());
}

const juce::XmlElement* firstChildElement(const juce::XmlElement& parent)
{
    return firstElement(parent.getFirstChildElement());
}

juce::StringArray syncDivisionLabels()
{
    juce::StringArray labels;
    for (const auto& division : SyncDivisionTable::divisions)
        labels.add(division.label);
    return labels;
}
} // namespace

//==============================================================================
FondrelCavindelAudioProcessor::FondrelCavindelAudioProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
    using juce::AudioParameterBool;
    using juce::AudioParameterBoolAttributes;
    using juce::AudioParameterChoice;
    using juce::AudioParameterChoiceAttributes;
    using juce::AudioParameterFloat;
    using juce::AudioParameterFloatAttributes;
    using juce::ParameterID;

    const juce::NormalisableRange<float> unitRange(0.0f, 1.0f, 0.00001f);
    auto floatParameter = [&unitRange](const char* id, const char* name, float defaultValue,
                                       const char* label, juce::String (*text)(float, int))
    {
        return std::make_unique<AudioParameterFloat>(
            ParameterID{id, 1}, name, unitRange, defaultValue,
            AudioParameterFloatAttributes().withLabel(label).withStringFromValueFunction(text));
    };
    auto boolParameter = [](const char* id, const char* name, bool defaultValue)
    {
        return std::make_unique<AudioParameterBool>(ParameterID{id, 1}, name, defaultValue,
                                                    AudioParameterBoolAttributes());
    };

    onBypassParam_ = addHostParameter(boolParameter("FCvd_000000", "onBypass", true));
    reverseOnParam_ = addHostParameter(boolParameter("FCvd_000100", "reverseOn", false));
    rateParam_ = addHostParameter(floatParameter("FCvd_000200", "rate", 0.59454f, "Hz", rateValueText));
    rateSyncParam_ = addHostParameter(
        std::make_unique<AudioParameterChoice>(ParameterID{"FCvd_000201", 1}, "rateSync",
                                               syncDivisionLabels(), 3, AudioParameterChoiceAttributes()));
    depthParam_ = addHostParameter(floatParameter("FCvd_000300", "depth", 0.7933f, "", tenfoldValueText));
    distanceParam_ =
        addHostParameter(floatParameter("FCvd_000400", "distance", 0.68994f, "", tenfoldValueText));
    intensityParam_ =
        addHostParameter(floatParameter("FCvd_000500", "intensity", 1.0f, "", tenfoldValueText));
    crossoverShiftOnParam_ = addHostParameter(boolParameter("FCvd_000600", "crossoverShiftOn", false));
    crossoverFreqParam_ =
        addHostParameter(floatParameter("FCvd_000700", "crossoverFreq", 0.37727f, "Hz", crossoverValueText));
    mixParam_ = addHostParameter(floatParameter("FCvd_000800", "mix", 0.58013f, "", mixValueText));
    levelParam_ = addHostParameter(floatParameter("FCvd_000900", "level", 0.76244f, "", tenfoldValueText));
    widthParam_ = addHostParameter(floatParameter("FCvd_001000", "width", 0.5f, "%", widthValueText));
    stereoOnParam_ = addHostParameter(boolParameter("FCvd_001100", "stereoOn", false));
    syncOnParam_ = addHostParameter(boolParameter("FCvd_001200", "syncOn", false));

    presetListNeedsUpdate_ = false;
    controlsNeedUpdate_ = false;
    presetNameNeedsUpdate_ = false;
    effectModuleSynced_ = false;
    currentBlockSize_ = 512;
    largestBlockSize_ = 0;

    initialiseProgramSlots();

    tempoBpm_ = 120.0f;
    prepared_ = false;
}

FondrelCavindelAudioProcessor::~FondrelCavindelAudioProcessor()
{
    lastStateXml_.reset();
}

template <typename Parameter>
Parameter* FondrelCavindelAudioProcessor::addHostParameter(std::unique_ptr<Parameter> parameter)
{
    auto* raw = parameter.get();
    addParameter(parameter.release());
    const auto position = static_cast<size_t>(parameterInfos_.size());
    parameterInfos_.push_back(ParameterInfo::fromParameter(*raw, raw->getParameterIndex()));
    parameterObjects_[position] = raw;
    moduleValues_[position] = static_cast<juce::AudioProcessorParameter*>(raw)->getValue();
    raw->addListener(this);
    return raw;
}

//==============================================================================
const juce::String FondrelCavindelAudioProcessor::getName() const
{
    return productName;
}

void FondrelCavindelAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A host that announces no block size keeps the previous one; a huge one is processed in
    // pieces anyway.
    const int blockSize = maximumExpectedSamplesPerBlock > 0
                              ? juce::jmin(maximumExpectedSamplesPerBlock, maximumPreparedBlockSize)
                              : currentBlockSize_;

    currentBlockSize_ = blockSize;
    const bool grew = blockSize > largestBlockSize_;
    if (grew)
        largestBlockSize_ = blockSize;

    const auto rate = static_cast<float>(sampleRate);
    if (std::isfinite(rate) && rate > 0.0f)
        preparedSampleRate_ = juce::jlimit(minimumSampleRate, maximumSampleRate, rate);

    // A host may restore state or switch programs on another thread meanwhile: those resync the
    // module under the slot lock too, so the two never reset it at once.
    const SlotLockScope lock(*this);
    effectModule_.setSampleRate(preparedSampleRate_);
    effectModule_.setBlockSize(currentBlockSize_, grew);
    resyncEffectModule(true);
    prepared_ = true;
}

void FondrelCavindelAudioProcessor::releaseResources() {}

void FondrelCavindelAudioProcessor::silenceNonFiniteSamples(float* samples, int numSamples) noexcept
{
    // A NaN or infinity has every exponent bit set. The scan looks at the bits only, so the
    // compiler turns it into a few vector instructions per block; the repair loop runs only for
    // a block that needs it.
    constexpr std::uint32_t exponentBits = 0x7f800000u;
    std::uint32_t found = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, samples + i, sizeof(bits));
        found |= static_cast<std::uint32_t>((bits & exponentBits) == exponentBits);
    }
    if (found == 0)
        return;

    for (int i = 0; i < numSamples; ++i)
        if (!std::isfinite(samples[i]))
            samples[i] = 0.0f;
}

void FondrelCavindelAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int totalInputs = getTotalNumInputChannels();
    const int totalOutputs = getTotalNumOutputChannels();
    const int bufferChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    for (int channel = totalInputs; channel < juce::jmin(totalOutputs, bufferChannels); ++channel)
        buffer.clear(channel, 0, numSamples);

    if (!prepared_.load(std::memory_order_relaxed))
        return;

    if (isSuspended())
    {
        for (int channel = 0; channel < juce::jmin(totalOutputs, bufferChannels); ++channel)
            buffer.clear(channel, 0, numSamples);
        return;
    }

    if (numSamples <= 0 || bufferChannels <= 0)
        return;

    float* left = buffer.getWritePointer(0);
    float* right =
        (totalInputs > 1 || totalOutputs > 1) && bufferChannels > 1 ? buffer.getWritePointer(1) : nullptr;

    // A single NaN or infinite sample from the host would stay in every filter memory of the
    // module for good; such samples count as silence.
    silenceNonFiniteSamples(left, numSamples);
    if (right != nullptr && totalInputs > 1)
        silenceNonFiniteSamples(right, numSamples);

    if (totalInputs <= 1 && totalOutputs > 1 && right != nullptr)
        juce::FloatVectorOperations::copy(right, left, numSamples);

    currentPlayHead_ = getPlayHead();
    if (currentPlayHead_ != nullptr)
    {
        if (const auto position = currentPlayHead_->getPosition())
        {
            positionInfo_ = *position;
            // Only a real tempo counts: a position without one, or a tempo that is not a
            // positive number, leaves the last valid tempo in place.
            if (const auto bpm = positionInfo_.getBpm())
            {
                const auto tempo = static_cast<float>(*bpm);
                if (std::isfinite(tempo) && tempo > 0.0f &&
                    tempo != tempoBpm_.load(std::memory_order_relaxed))
                {
                    tempoBpm_ = tempo;
                    effectModule_.setTempo(tempo);
                }
            }
        }
        currentPlayHead_ = nullptr;
    }

    // The module's buffers hold currentBlockSize_ samples: longer host blocks go in pieces, so
    // nothing is ever allocated here.
    const bool stereo = totalOutputs > 1 && right != nullptr;
    const int chunk = juce::jmax(1, currentBlockSize_);
    for (int offset = 0; offset < numSamples; offset += chunk)
    {
        const int count = juce::jmin(chunk, numSamples - offset);
        if (stereo)
            effectModule_.processStereo(left + offset, right + offset, count);
        else
            effectModule_.processMono(left + offset, count);
    }
}

double FondrelCavindelAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool FondrelCavindelAudioProcessor::acceptsMidi() const
{
    return false;
}

bool FondrelCavindelAudioProcessor::producesMidi() const
{
    return false;
}

bool FondrelCavindelAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* FondrelCavindelAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor(*this);
}

bool FondrelCavindelAudioProcessor::hasEditor() const
{
    return true;
}

bool FondrelCavindelAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    if (output == juce::AudioChannelSet::mono())
        return input == juce::AudioChannelSet::mono();

    if (output == juce::AudioChannelSet::stereo())
        return input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo();

    return false;
}

//==============================================================================
void FondrelCavindelAudioProcessor::resyncEffectModule(bool)
{
    effectModule_.reset();
    effectModule_.setTempo(tempoBpm_.load());
    for (int index = 0; index < numParameters; ++index)
    {
        const float value = moduleValueFor(index);
        moduleValues_[static_cast<size_t>(index)] = value;
        effectModule_.setParameter(index, value);
    }
    effectModule_.snapToParameters();
    effectModuleSynced_ = true;
}

void FondrelCavindelAudioProcessor::resyncEffectModuleIfPrepared()
{
    const SlotLockScope lock(*this);
    if (prepared_)
        resyncEffectModule(false);
}

//==============================================================================
// Parameter routing.

void FondrelCavindelAudioProcessor::parameterValueChanged(int parameterIndex, float newValue)
{
    if (!isValidParameter(parameterIndex))
        return;

    applyParameterChange(parameterIndex, newValue);
    presetListNeedsUpdate_ = true;
}

void FondrelCavindelAudioProcessor::parameterGestureChanged(int, bool) {}

void FondrelCavindelAudioProcessor::applyParameterChange(int index, float newValue)
{
    if (!isValidParameter(index))
        return;

    const auto position = static_cast<size_t>(index);
    if (!std::isfinite(newValue))
    {
        // Not a number: it reaches neither a slot nor the module, and the parameter goes back
        // to the value the module has.
        parameterObjects_[position]->setValue(moduleValues_[position].load());
        return;
    }

    // This call may come from the audio thread (hosts deliver automation there), or race a
    // program switch that holds the slots: it takes no lock at all. The module gets the value
    // at once through its own lock-free hand-over; the slot write is posted, and the next
    // holder of the slot lock stores it before anything reads the slots.
    pendingSlotValues_[position].store(newValue);
    pendingSlotMask_.fetch_or(1u << index);
    controlsNeedUpdate_ = true;
    pushParameterToModule(index);
}

void FondrelCavindelAudioProcessor::setParameterValue(int index, float normalisedValue)
{
    if (isValidParameter(index))
        parameterObjects_[static_cast<size_t>(index)]->setValueNotifyingHost(normalisedValue);
}

float FondrelCavindelAudioProcessor::getStoredParameterValue(int index)
{
    if (!isValidParameter(index))
        return 0.0f;

    const SlotLockScope lock(*this);
    return programSlots_[static_cast<size_t>(currentProgram_.load())]
        .liveValues()[static_cast<size_t>(index)];
}

void FondrelCavindelAudioProcessor::updateEffectModuleParameter(int index)
{
    if (effectModuleSynced_ && index >= 0 && index < numParameters)
        effectModule_.updateParameter(index);
}

juce::String FondrelCavindelAudioProcessor::getParameterInfoName(int index) const
{
    return isValidParameter(index) ? parameterInfos_[static_cast<size_t>(index)].name : juce::String();
}

float FondrelCavindelAudioProcessor::getInitialParameterValue(int index) const
{
    return isValidParameter(index) ? parameterInfos_[static_cast<size_t>(index)].getNormalisedInitialValue()
                                   : 0.0f;
}

bool FondrelCavindelAudioProcessor::isSwitchParameter(int index) const
{
    return parameterInfos_[static_cast<size_t>(index)].maxValue == 0;
}

float FondrelCavindelAudioProcessor::moduleValueFor(int index) const
{
    const auto position = static_cast<size_t>(index);
    float value = parameterObjects_[position]->getValue();
    if (!std::isfinite(value))
        value = moduleValues_[position].load();

    // A switch is on from 0.5, the framework's own threshold for showing it; the module gets
    // exactly 0 or 1 so that it cannot decide differently.
    if (isSwitchParameter(index))
        return value >= 0.5f ? 1.0f : 0.0f;

    return juce::jlimit(0.0f, 1.0f, value);
}

float FondrelCavindelAudioProcessor::slotValueForChange(int index, float receivedValue) const
{
    const auto position = static_cast<size_t>(index);
    auto* parameter = parameterObjects_[position];
    const float current = parameter->getValue();

    // When the parameter has moved on since this value arrived, the later value wins: it is
    // what the parameter and the module hold now.
    bool stillCurrent = false;
    if (std::isfinite(receivedValue))
    {
        if (isSwitchParameter(index))
            stillCurrent = (receivedValue >= 0.5f) == (current >= 0.5f);
        else
            stillCurrent = parameter->convertTo0to1(parameter->convertFrom0to1(receivedValue)) == current;
    }

    float value = stillCurrent ? receivedValue : current;
    if (!std::isfinite(value))
        value = moduleValues_[position].load();

    if (isSwitchParameter(index))
        return value >= 0.5f ? 1.0f : 0.0f;

    return juce::jlimit(0.0f, 1.0f, value);
}

void FondrelCavindelAudioProcessor::applyPendingChanges()
{
    const auto mask = pendingSlotMask_.exchange(0);
    if (mask == 0)
        return;

    auto& live = programSlots_[static_cast<size_t>(currentProgram_.load())].liveValues();
    for (int index = 0; index < numParameters; ++index)
    {
        if ((mask & (1u << index)) == 0)
            continue;

        live[static_cast<size_t>(index)] =
            slotValueForChange(index, pendingSlotValues_[static_cast<size_t>(index)].load());
    }
}

FondrelCavindelAudioProcessor::SlotLockScope::SlotLockScope(FondrelCavindelAudioProcessor& owner)
    : owner_(owner)
{
    owner_.slotLock_.enter();
    owner_.applyPendingChanges();
}

FondrelCavindelAudioProcessor::SlotLockScope::~SlotLockScope()
{
    owner_.applyPendingChanges();
    owner_.slotLock_.exit();
}

void FondrelCavindelAudioProcessor::pushParameterToModule(int index)
{
    const float value = moduleValueFor(index);
    moduleValues_[static_cast<size_t>(index)] = value;
    effectModule_.setParameter(index, value);
    if (effectModuleSynced_)
        effectModule_.updateParameter(index);
}

//==============================================================================
// Programs.

int FondrelCavindelAudioProcessor::getNumPrograms()
{
    return numPrograms;
}

int FondrelCavindelAudioProcessor::getCurrentProgram()
{
    return currentProgram_.load();
}

void FondrelCavindelAudioProcessor::setCurrentProgram(int index)
{
    if (static_cast<unsigned int>(index) >= static_cast<unsigned int>(numPrograms))
        return;

    beginSuspendedChange();
    {
        const SlotLockScope lock(*this);
        switchProgramLocked(index);
    }
    endSuspendedChange();

    controlsNeedUpdate_ = true;
    presetNameNeedsUpdate_ = true;
    presetListNeedsUpdate_ = true;
}

void FondrelCavindelAudioProcessor::beginSuspendedChange()
{
    // The framework's suspension is one flag. Two bulk changes on different threads (a host
    // program change and the editor's A/B switch) would let the first one's resume switch audio
    // back on while the second still resets the module, so the suspensions are counted, under
    // the same lock the flag lives under.
    const juce::ScopedLock lock(getCallbackLock());
    ++suspendedChangeDepth_;
    suspendProcessing(true);
}

void FondrelCavindelAudioProcessor::endSuspendedChange()
{
    const juce::ScopedLock lock(getCallbackLock());
    if (--suspendedChangeDepth_ <= 0)
    {
        suspendedChangeDepth_ = 0;
        suspendProcessing(false);
    }
}

void FondrelCavindelAudioProcessor::switchProgramLocked(int index)
{
    // Changes that arrived before the switch belong to the program that was live then.
    applyPendingChanges();
    currentProgram_ = index;
    finishBulkChangeLocked();
}

void FondrelCavindelAudioProcessor::finishBulkChangeLocked()
{
    effectModuleSynced_ = false;
    pushLiveValuesToParameters();
    applyPendingChanges();
    if (prepared_)
        resyncEffectModule(false);
}

void FondrelCavindelAudioProcessor::pushLiveValuesToParameters()
{
    const auto live = programSlots_[static_cast<size_t>(currentProgram_.load())].liveValues();
    for (int index = 0; index < numParameters; ++index)
        parameterObjects_[static_cast<size_t>(index)]->setValueNotifyingHost(
            live[static_cast<size_t>(index)]);
}

const juce::String FondrelCavindelAudioProcessor::getProgramName(int index)
{
    if (!isValidSlot(index))
        return {};

    juce::String path;
    {
        const SlotLockScope lock(*this);
        const auto& slot = programSlots_[static_cast<size_t>(index)];
        path = slot.presetPaths[static_cast<size_t>(ProgramSlot::sanitiseChannel(slot.activeChannel))];
    }
    return getUserPresetFolder().getChildFile(path).getFileNameWithoutExtension();
}

void FondrelCavindelAudioProcessor::changeProgramName(int, const juce::String&) {}

juce::File FondrelCavindelAudioProcessor::getUserPresetFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
        .getChildFile("Zemvia")
        .getChildFile("Presets")
        .getChildFile("FondrelCavindel");
}

void FondrelCavindelAudioProcessor::initialiseProgramSlots()
{
    const SlotLockScope lock(*this);
    pendingSlotMask_ = 0;
    currentProgram_ = 0;

    for (auto& slot : programSlots_)
    {
        slot.activeChannel = 0;
        for (int channel = 0; channel < numChannels; ++channel)
        {
            slot.presetPaths[static_cast<size_t>(channel)] = defaultPresetFileName;
            for (size_t index = 0; index < parameterInfos_.size(); ++index)
                slot.values[static_cast<size_t>(channel)][index] =
                    parameterInfos_[index].getNormalisedInitialValue();
        }
    }

    // Quietly: neither the host nor the routing hears of these assignments.
    for (int index = 0; index < numParameters; ++index)
    {
        const auto position = static_cast<size_t>(index);
        parameterObjects_[position]->setValue(programSlots_[0].values[0][position]);
        moduleValues_[position] = moduleValueFor(index);
    }
}

void FondrelCavindelAudioProcessor::loadPresetIntoAllSlots(const juce::String& presetName)
{
    const auto fileName = presetName + "." + presetExtension;
    const auto file = getUserPresetFolder().getChildFile(fileName);

    const SlotLockScope lock(*this);
    currentProgram_ = 0;

    if (!file.existsAsFile())
    {
        initialiseProgramSlots();
        return;
    }

    const auto xml = readPresetFile(file);
    if (xml != nullptr && xml->hasTagName(patchTag))
    {
        for (auto& slot : programSlots_)
        {
            slot.activeChannel = 0;
            slot.presetPaths[0] = fileName;
        }

        for (auto* properties = firstChildElement(*xml); properties != nullptr;
             properties = nextElement(properties))
            if (properties->hasTagName(propertiesTag))
                for (int slot = 0; slot < numPrograms; ++slot)
                    applyValueElementsToSlot(firstChildElement(*properties), slot, 0);
    }

    for (int index = 0; index < numParameters; ++index)
        parameterObjects_[static_cast<size_t>(index)]->setValue(
            programSlots_[0].liveValues()[static_cast<size_t>(index)]);

    for (auto& slot : programSlots_)
    {
        slot.presetPaths[1] = juce::String("Init.") + presetExtension;
        for (size_t index = 0; index < parameterInfos_.size(); ++index)
            slot.values[1][index] = parameterInfos_[index].getNormalisedInitialValue();
    }
}

ProgramSlot FondrelCavindelAudioProcessor::getProgramSlot(int slot)
{
    if (!isValidSlot(slot))
        return {};

    const SlotLockScope lock(*this);
    return programSlots_[static_cast<size_t>(slot)];
}

int FondrelCavindelAudioProcessor::getActiveChannel(int slot)
{
    if (!isValidSlot(slot))
        return 0;

    const SlotLockScope lock(*this);
    return programSlots_[static_cast<size_t>(slot)].activeChannel;
}

juce::String FondrelCavindelAudioProcessor::getPresetPath(int slot, int channel)
{
    if (!isValidSlot(slot) || !isValidChannel(channel))
        return {};

    const SlotLockScope lock(*this);
    return programSlots_[static_cast<size_t>(slot)].presetPaths[static_cast<size_t>(channel)];
}

void FondrelCavindelAudioProcessor::setPresetPath(int slot, int channel, const juce::String& path)
{
    if (!isValidSlot(slot) || !isValidChannel(channel))
        return;

    const SlotLockScope lock(*this);
    programSlots_[static_cast<size_t>(slot)].presetPaths[static_cast<size_t>(channel)] = path;
}

float FondrelCavindelAudioProcessor::getSlotValue(int slot, int channel, int index)
{
    if (!isValidSlot(slot) || !isValidChannel(channel) || !isValidParameter(index))
        return 0.0f;

    const SlotLockScope lock(*this);
    return programSlots_[static_cast<size_t>(slot)]
        .values[static_cast<size_t>(channel)][static_cast<size_t>(index)];
}

void FondrelCavindelAudioProcessor::setSlotValue(int slot, int channel, int index, float value)
{
    if (!isValidSlot(slot) || !isValidChannel(channel) || !isValidParameter(index) || !std::isfinite(value))
        return;

    const SlotLockScope lock(*this);
    const float stored =
        isSwitchParameter(index) ? (value >= 0.5f ? 1.0f : 0.0f) : juce::jlimit(0.0f, 1.0f, value);
    programSlots_[static_cast<size_t>(slot)]
        .values[static_cast<size_t>(channel)][static_cast<size_t>(index)] = stored;
}

void FondrelCavindelAudioProcessor::copyChannel(int sourceChannel, int destinationChannel)
{
    if (!isValidChannel(sourceChannel) || !isValidChannel(destinationChannel) ||
        sourceChannel == destinationChannel)
        return;

    bool destinationIsLive = false;
    {
        const SlotLockScope lock(*this);
        auto& slot = programSlots_[static_cast<size_t>(currentProgram_.load())];
        slot.values[static_cast<size_t>(destinationChannel)] =
            slot.values[static_cast<size_t>(sourceChannel)];
        slot.presetPaths[static_cast<size_t>(destinationChannel)] =
            slot.presetPaths[static_cast<size_t>(sourceChannel)];
        destinationIsLive = slot.activeChannel == destinationChannel;
    }

    // Copying onto the live channel changes what plays: the parameters follow.
    if (destinationIsLive)
        selectActiveChannel(destinationChannel);
    else
        presetListNeedsUpdate_ = true;
}

void FondrelCavindelAudioProcessor::selectActiveChannel(int channel)
{
    if (!isValidChannel(channel))
        return;

    beginSuspendedChange();
    {
        const SlotLockScope lock(*this);
        programSlots_[static_cast<size_t>(currentProgram_.load())].activeChannel = channel;
        finishBulkChangeLocked();
    }
    endSuspendedChange();

    controlsNeedUpdate_ = true;
    presetNameNeedsUpdate_ = true;
    presetListNeedsUpdate_ = true;
}

//==============================================================================
// Patch XML: writing.

juce::XmlElement FondrelCavindelAudioProcessor::createPatchRoot() const
{
    juce::XmlElement root(patchTag);
    root.setAttribute("version", "1.0");

    auto deviceName = std::make_unique<juce::XmlElement>(deviceNameTag);
    deviceName->addTextElement(productName);
    root.addChildElement(deviceName.release());
    return root;
}

std::unique_ptr<juce::XmlElement> FondrelCavindelAudioProcessor::createPropertiesElement() const
{
    // Readers find these by position: product, then versions.
    auto properties = std::make_unique<juce::XmlElement>(propertiesTag);
    properties->setAttribute("deviceProductID", productIdentifier);
    properties->setAttribute("deviceVersion", deviceVersion);
    properties->setAttribute("presetVersion", presetVersion);
    return properties;
}

std::unique_ptr<juce::XmlElement> FondrelCavindelAudioProcessor::createChannelElement(int slot, int channel)
{
    auto channelElement = std::make_unique<juce::XmlElement>(channelTag);
    channelElement->setAttribute("channel", channel);
    channelElement->setAttribute(
        "presetPath", programSlots_[static_cast<size_t>(slot)].presetPaths[static_cast<size_t>(channel)]);
    addValueElements(*channelElement, slot, channel);
    return channelElement;
}

juce::XmlElement FondrelCavindelAudioProcessor::createPatchXml(bool forPresetFile)
{
    const SlotLockScope lock(*this);

    auto root = createPatchRoot();
    auto properties = createPropertiesElement();

    if (forPresetFile)
    {
        const int current = currentProgram_.load();
        addValueElements(
            *properties, current,
            ProgramSlot::sanitiseChannel(programSlots_[static_cast<size_t>(current)].activeChannel));
        root.addChildElement(properties.release());
        return root;
    }

    properties->setAttribute("activePreset", getCurrentProgram());
    for (int slot = 0; slot < numPrograms; ++slot)
    {
        auto preset = std::make_unique<juce::XmlElement>(presetTag);
        preset->setAttribute("preset", slot);
        preset->setAttribute("activeChannel", programSlots_[static_cast<size_t>(slot)].activeChannel);

        for (int channel = 0; channel < numChannels; ++channel)
            preset->addChildElement(createChannelElement(slot, channel).release());

        properties->addChildElement(preset.release());
    }
    root.addChildElement(properties.release());

    auto view = std::make_unique<juce::XmlElement>(miscellaneousTag);
    view->setAttribute(idAttribute, viewSettingId);
    view->setAttribute(valueAttribute, settingsPanelVisible_ ? "1" : "0");
    root.addChildElement(view.release());

    auto scale = std::make_unique<juce::XmlElement>(miscellaneousTag);
    scale->setAttribute(idAttribute, scaleSettingId);
    scale->setAttribute(valueAttribute, static_cast<double>(guiScale_.load()));
    root.addChildElement(scale.release());

    return root;
}

juce::XmlElement FondrelCavindelAudioProcessor::createCurrentProgramXml()
{
    const SlotLockScope lock(*this);

    const int current = currentProgram_.load();
    auto root = createPatchRoot();
    auto properties = createPropertiesElement();
    properties->setAttribute("activeChannel", programSlots_[static_cast<size_t>(current)].activeChannel);

    for (int channel = 0; channel < numChannels; ++channel)
        properties->addChildElement(createChannelElement(current, channel).release());
    root.addChildElement(properties.release());

    return root;
}

void FondrelCavindelAudioProcessor::addValueElements(juce::XmlElement& parent, int slot, int channel)
{
    for (size_t position = 0; position < parameterInfos_.size(); ++position)
    {
        const auto& info = parameterInfos_[position];
        addValueElement(parent, slot, channel, static_cast<int>(position), info.maxValue, info.isInteger);
    }
}

void FondrelCavindelAudioProcessor::addValueElement(juce::XmlElement& parent, int slot, int channel,
                                                    int index, int maxValue, bool isInteger)
{
    if (!isValidSlot(slot) || !isValidChannel(channel) || !isValidParameter(index))
        return;

    ParameterInfo encoding = parameterInfos_[static_cast<size_t>(index)];
    encoding.maxValue = maxValue;
    encoding.isInteger = isInteger;

    const SlotLockScope lock(*this);
    const float value = programSlots_[static_cast<size_t>(slot)]
                            .values[static_cast<size_t>(channel)][static_cast<size_t>(index)];

    auto element = std::make_unique<juce::XmlElement>(valueTag);
    element->setAttribute("property", encoding.name);
    element->setAttribute("type", maxValue == 0 ? "boolean" : "number");
    element->addTextElement(PatchXmlCodec::encodeValue(encoding, value));
    parent.addChildElement(element.release());
}

//==============================================================================
// Patch XML: reading.

int FondrelCavindelAudioProcessor::findParameterInfoByName(const juce::String& name) const
{
    for (size_t position = 0; position < parameterInfos_.size(); ++position)
        if (parameterInfos_[position].name == name)
            return static_cast<int>(position);
    return -1;
}

int FondrelCavindelAudioProcessor::applyPatchXml(const juce::XmlElement* xml, bool isPresetFile)
{
    if (xml == nullptr)
        return static_cast<int>(PatchLoadResult::notAPatch);

    if (!isPresetFile)
    {
        if (!xml->hasTagName(patchTag))
            return static_cast<int>(PatchLoadResult::stateRestored);

        beginSuspendedChange();
        {
            const SlotLockScope lock(*this);
            applyHostStateLocked(*xml);
        }
        endSuspendedChange();

        controlsNeedUpdate_ = true;
        presetNameNeedsUpdate_ = true;
        presetListNeedsUpdate_ = true;
        return static_cast<int>(PatchLoadResult::stateRestored);
    }

    if (!xml->hasTagName(patchTag))
        return static_cast<int>(PatchLoadResult::notAPatch);

    const juce::XmlElement* properties = nullptr;
    for (auto* child = firstChildElement(*xml); child != nullptr && properties == nullptr;
         child = nextElement(child))
        if (child->hasTagName(propertiesTag))
            properties = child;

    if (properties == nullptr)
        return static_cast<int>(PatchLoadResult::notAPatch);

    if (properties->getAttributeValue(0) != productIdentifier)
        return static_cast<int>(PatchLoadResult::wrongProduct);

    beginSuspendedChange();
    {
        const SlotLockScope lock(*this);
        effectModuleSynced_ = false;
        applyValueElementsToParameters(firstChildElement(*properties));
        applyPendingChanges();
        if (prepared_)
            resyncEffectModule(false);
    }
    endSuspendedChange();

    const double version = properties->getAttributeValue(2).getDoubleValue();
    return static_cast<int>(version > 1.0 ? PatchLoadResult::presetFromNewerVersion
                                          : PatchLoadResult::presetApplied);
}

void FondrelCavindelAudioProcessor::applyHostStateLocked(const juce::XmlElement& xml)
{
    applyPendingChanges();

    int selectedSlot = 0;
    int selectedChannel = 0;

    for (auto* properties = firstChildElement(xml); properties != nullptr;
         properties = nextElement(properties))
    {
        if (!properties->hasTagName(propertiesTag))
            continue;

        const int activePreset = properties->getAttributeValue(3).getIntValue();
        int slotIndex = 0;

        // Slots and channels go by position. Anything beyond twelve slots of two channels is
        // ignored, and a channel number other than 0 or 1 is never stored.
        for (auto* preset = firstChildElement(*properties); preset != nullptr && slotIndex < numPrograms;
             preset = nextElement(preset), ++slotIndex)
        {
            auto& slot = programSlots_[static_cast<size_t>(slotIndex)];
            const int activeChannel = preset->getAttributeValue(1).getIntValue();
            slot.activeChannel = ProgramSlot::sanitiseChannel(activeChannel);

            int channelIndex = 0;
            for (auto* channel = firstChildElement(*preset); channel != nullptr && channelIndex < numChannels;
                 channel = nextElement(channel), ++channelIndex)
            {
                slot.presetPaths[static_cast<size_t>(channelIndex)] = channel->getAttributeValue(1);
                if (activePreset == slotIndex && activeChannel == channelIndex)
                {
                    selectedSlot = slotIndex;
                    selectedChannel = channelIndex;
                }
                applyValueElementsToSlot(firstChildElement(*channel), slotIndex, channelIndex);
            }
        }
    }

    if (auto* view = xml.getChildByAttribute(idAttribute, viewSettingId))
        settingsPanelVisible_ = view->getBoolAttribute(valueAttribute, false);

    if (auto* scale = xml.getChildByAttribute(idAttribute, scaleSettingId))
    {
        // Only a real number sets the editor scale, and only within the sizes the editor offers.
        if (scale->hasAttribute(valueAttribute))
        {
            const double value = scale->getDoubleAttribute(valueAttribute, 0.0);
            if (std::isfinite(value))
                guiScale_ = static_cast<float>(juce::jlimit(static_cast<double>(minimumGuiScale),
                                                            static_cast<double>(maximumGuiScale), value));
        }
    }

    programSlots_[static_cast<size_t>(selectedSlot)].activeChannel = selectedChannel;
    switchProgramLocked(selectedSlot);
}

void FondrelCavindelAudioProcessor::applyValueElementsToParameters(const juce::XmlElement* firstValue)
{
    for (auto* element = firstElement(firstValue); element != nullptr; element = nextElement(element))
    {
        const int index = findParameterInfoByName(element->getAttributeValue(0));
        if (index < 0)
            continue;

        if (const auto value = PatchXmlCodec::decodeValue(parameterInfos_[static_cast<size_t>(index)],
                                                          element->getAllSubText()))
            parameterObjects_[static_cast<size_t>(index)]->setValueNotifyingHost(*value);
    }
}

void FondrelCavindelAudioProcessor::applyValueElementsToSlot(const juce::XmlElement* firstValue, int slot,
                                                             int channel)
{
    if (!isValidSlot(slot) || !isValidChannel(channel))
        return;

    const SlotLockScope lock(*this);
    auto& values = programSlots_[static_cast<size_t>(slot)].values[static_cast<size_t>(channel)];

    for (auto* element = firstElement(firstValue); element != nullptr; element = nextElement(element))
    {
        const int index = findParameterInfoByName(element->getAttributeValue(0));
        if (index < 0)
            continue;

        if (const auto value = PatchXmlCodec::decodeValue(parameterInfos_[static_cast<size_t>(index)],
                                                          element->getAllSubText()))
            values[static_cast<size_t>(index)] = *value;
    }
}

bool FondrelCavindelAudioProcessor::differsFromPatch(const juce::XmlElement* xml)
{
    if (xml == nullptr || !xml->hasTagName(patchTag))
        return false;

    std::array<float, numParameters> live{};
    {
        const SlotLockScope lock(*this);
        live = programSlots_[static_cast<size_t>(currentProgram_.load())].liveValues();
    }

    for (auto* properties = firstChildElement(*xml); properties != nullptr;
         properties = nextElement(properties))
    {
        if (!properties->hasTagName(propertiesTag))
            continue;

        for (auto* element = firstChildElement(*properties); element != nullptr;
             element = nextElement(element))
        {
            const int index = findParameterInfoByName(element->getAttributeValue(0));
            if (index < 0)
                continue;

            const auto& info = parameterInfos_[static_cast<size_t>(index)];
            float stored = live[static_cast<size_t>(index)];
            float fileValue = 0.0f;
            const auto text = element->getAllSubText();

            if (info.maxValue == 0)
            {
                fileValue = text.trim() == "true" ? 1.0f : 0.0f;
                if (stored > 0.0f)
                    stored = 1.0f;
            }
            else if (info.maxValue > 0)
            {
                // Compared as loading would apply it: a value that is not finite is never
                // loaded, one outside 0..1 is loaded limited.
                fileValue = text.getFloatValue() / static_cast<float>(info.maxValue);
                if (!std::isfinite(fileValue))
                    continue;
                fileValue = juce::jlimit(0.0f, 1.0f, fileValue);
            }

            if (std::abs(stored - fileValue) >= 0.00001f)
                return true;
        }
    }

    return false;
}

bool FondrelCavindelAudioProcessor::applyCurrentProgramXml(const juce::XmlElement& xml)
{
    if (!xml.hasTagName(patchTag))
        return false;

    beginSuspendedChange();
    {
        const SlotLockScope lock(*this);
        applyCurrentProgramLocked(xml);
    }
    endSuspendedChange();

    controlsNeedUpdate_ = true;
    presetNameNeedsUpdate_ = true;
    presetListNeedsUpdate_ = true;
    return true;
}

void FondrelCavindelAudioProcessor::applyCurrentProgramLocked(const juce::XmlElement& xml)
{
    applyPendingChanges();

    const int current = currentProgram_.load();
    auto& slot = programSlots_[static_cast<size_t>(current)];

    // The channel count runs across all "Properties" elements; only the first two channels
    // exist.
    int channelIndex = 0;
    for (auto* properties = firstChildElement(xml); properties != nullptr;
         properties = nextElement(properties))
    {
        if (!properties->hasTagName(propertiesTag))
            continue;

        slot.activeChannel = ProgramSlot::sanitiseChannel(properties->getAttributeValue(3).getIntValue());

        for (auto* channel = firstChildElement(*properties); channel != nullptr;
             channel = nextElement(channel), ++channelIndex)
        {
            if (channelIndex >= numChannels)
                continue;

            slot.presetPaths[static_cast<size_t>(channelIndex)] = channel->getAttributeValue(1);
            applyValueElementsToSlot(firstChildElement(*channel), current, channelIndex);
        }
    }

    switchProgramLocked(current);
}

void FondrelCavindelAudioProcessor::findStoredValueByName(const juce::XmlElement& valueElement, int& maxValue,
                                                          float& storedValue)
{
    const int index = findParameterInfoByName(valueElement.getAttributeValue(0));
    if (index < 0)
        return;

    storedValue = getStoredParameterValue(index);
    maxValue = parameterInfos_[static_cast<size_t>(index)].maxValue;
}

//==============================================================================
// Host chunks.

void FondrelCavindelAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    copyXmlToBinary(createPatchXml(false), destData);
}

void FondrelCavindelAudioProcessor::getCurrentProgramStateInformation(juce::MemoryBlock& destData)
{
    copyXmlToBinary(createCurrentProgramXml(), destData);
}

void FondrelCavindelAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // A chunk that is not ours, is cut short or is hostile parses to nothing and changes nothing.
    auto xml = PatchXmlCodec::parseStateChunk(data, sizeInBytes);
    if (xml != nullptr)
        applyPatchXml(xml.get(), false);

    const SlotLockScope lock(*this);
    lastStateXml_ = std::move(xml);
}

void FondrelCavindelAudioProcessor::setCurrentProgramStateInformation(const void* data, int sizeInBytes)
{
    auto xml = PatchXmlCodec::parseStateChunk(data, sizeInBytes);
    if (xml != nullptr)
        applyCurrentProgramXml(*xml);

    const SlotLockScope lock(*this);
    lastStateXml_ = std::move(xml);
}

std::unique_ptr<juce::XmlElement> FondrelCavindelAudioProcessor::parsePresetText(const juce::String& text)
{
    return PatchXmlCodec::parseExternalText(text, PatchXmlCodec::maxPresetFileBytes);
}

std::unique_ptr<juce::XmlElement> FondrelCavindelAudioProcessor::readPresetFile(const juce::File& file)
{
    return PatchXmlCodec::readExternalFile(file, PatchXmlCodec::maxPresetFileBytes);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new FondrelCavindelAudioProcessor();
}
