#include "FondrelCavindelAudioProcessor.h"

#include "HostParameterFactory.h"
#include "PatchXmlCodec.h"
#include "PresetFileReader.h"
#include "product/ProductFolders.h"
#include "product/SafeXmlReader.h"

#include <cmath>
#include <cstring>

namespace
{
// Sample rates a host may sensibly run us at; anything else is limited to this range, and a
// rate that is not a positive number keeps the previous one.
constexpr float minimumSampleRate = 8000.0f;
constexpr float maximumSampleRate = 768000.0f;
// The module processes longer host blocks in pieces of the prepared size; an absurd size is
// limited to this one.
constexpr int maximumPreparedBlockSize = 1 << 16;
} // namespace

//==============================================================================
FondrelCavindelAudioProcessor::FondrelCavindelAudioProcessor(EditorFactory editorFactory)
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    , editorFactory_(editorFactory)
{
    createHostParameters();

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

FondrelCavindelAudioProcessor::~FondrelCavindelAudioProcessor() = default;

template <typename Parameter>
Parameter* FondrelCavindelAudioProcessor::parameterAs(int index) const
{
    auto* parameter = dynamic_cast<Parameter*>(parameterObjects_[static_cast<size_t>(index)]);
    jassert(parameter != nullptr); // the table's kind and the member's type disagree
    return parameter;
}

void FondrelCavindelAudioProcessor::createHostParameters()
{
    // In index order: addParameter gives each the next index, the one number it has everywhere.
    for (const auto& facts : HostParameterTable::parameters)
    {
        auto parameter = HostParameterFactory::create(facts);
        auto* raw = parameter.get();
        addParameter(parameter.release());
        parameterInfos_.push_back(ParameterInfo::fromParameter(*raw, raw->getParameterIndex()));
        parameterObjects_[static_cast<size_t>(facts.index)] = raw;
        raw->addListener(this);
    }

    onBypassParam_ = parameterAs<juce::AudioParameterBool>(kOnBypass);
    reverseOnParam_ = parameterAs<juce::AudioParameterBool>(kReverseOn);
    rateParam_ = parameterAs<juce::AudioParameterFloat>(kRate);
    rateSyncParam_ = parameterAs<juce::AudioParameterChoice>(kRateSync);
    depthParam_ = parameterAs<juce::AudioParameterFloat>(kDepth);
    distanceParam_ = parameterAs<juce::AudioParameterFloat>(kDistance);
    intensityParam_ = parameterAs<juce::AudioParameterFloat>(kIntensity);
    crossoverShiftOnParam_ = parameterAs<juce::AudioParameterBool>(kCrossoverShiftOn);
    crossoverFreqParam_ = parameterAs<juce::AudioParameterFloat>(kCrossoverFreq);
    mixParam_ = parameterAs<juce::AudioParameterFloat>(kMix);
    levelParam_ = parameterAs<juce::AudioParameterFloat>(kDryLevel);
    widthParam_ = parameterAs<juce::AudioParameterFloat>(kWidth);
    stereoOnParam_ = parameterAs<juce::AudioParameterBool>(kStereoOn);
    syncOnParam_ = parameterAs<juce::AudioParameterBool>(kSyncOn);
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
    programBank_.withLock(
        [&](ProgramBank::Locked&)
        {
            effectModule_.setSampleRate(preparedSampleRate_);
            effectModule_.setBlockSize(currentBlockSize_, grew);
            resyncEffectModule(true);
            prepared_ = true;
        });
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

    // A host block longer than the prepared size is fine: the module processes it in pieces of
    // that size and allocates nothing.
    if (totalOutputs > 1 && right != nullptr)
        effectModule_.processStereo(left, right, numSamples);
    else
        effectModule_.processMono(left, numSamples);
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
    return editorFactory_ != nullptr ? editorFactory_(*this).release() : nullptr;
}

bool FondrelCavindelAudioProcessor::hasEditor() const
{
    return editorFactory_ != nullptr;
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

//==============================================================================
// Parameter routing.

void FondrelCavindelAudioProcessor::parameterValueChanged(int parameterIndex, float newValue)
{
    if (!ProgramBank::isValidParameter(parameterIndex))
        return;

    applyParameterChange(parameterIndex, newValue);
    presetListNeedsUpdate_ = true;
}

void FondrelCavindelAudioProcessor::parameterGestureChanged(int, bool) {}

void FondrelCavindelAudioProcessor::applyParameterChange(int index, float newValue)
{
    if (!ProgramBank::isValidParameter(index))
        return;

    if (!std::isfinite(newValue))
    {
        // Not a number: it reaches neither a slot nor the module, and the parameter goes back
        // to the value the module has.
        parameterObjects_[static_cast<size_t>(index)]->setValue(moduleLink_.lastValue(index));
        return;
    }

    // This call may come from the audio thread (hosts deliver automation there), or race a
    // program switch that holds the slots: it takes no lock at all.
    programBank_.post(index, newValue);
    controlsNeedUpdate_ = true;
    moduleLink_.push(index);
}

void FondrelCavindelAudioProcessor::setParameterValue(int index, float normalisedValue)
{
    if (ProgramBank::isValidParameter(index))
        parameterObjects_[static_cast<size_t>(index)]->setValueNotifyingHost(normalisedValue);
}

juce::String FondrelCavindelAudioProcessor::getParameterInfoName(int index) const
{
    return ProgramBank::isValidParameter(index) ? parameterInfos_[static_cast<size_t>(index)].name
                                                : juce::String();
}

float FondrelCavindelAudioProcessor::getInitialParameterValue(int index) const
{
    return ProgramBank::isValidParameter(index)
               ? parameterInfos_[static_cast<size_t>(index)].getNormalisedInitialValue()
               : 0.0f;
}

ProgramBank::Values FondrelCavindelAudioProcessor::initialSlotValues() const
{
    ProgramBank::Values values{};
    for (size_t index = 0; index < values.size(); ++index)
        values[index] = parameterInfos_[index].getNormalisedInitialValue();
    return values;
}

//==============================================================================
// Programs.

const juce::String FondrelCavindelAudioProcessor::getProgramName(int index)
{
    if (!ProgramBank::isValidProgram(index))
        return {};

    return getUserPresetFolder()
        .getChildFile(programBank_.getLivePresetPath(index))
        .getFileNameWithoutExtension();
}

void FondrelCavindelAudioProcessor::changeProgramName(int, const juce::String&) {}

juce::File FondrelCavindelAudioProcessor::getUserPresetFolder()
{
    return Zemvia::getUserPresetFolder(false);
}

void FondrelCavindelAudioProcessor::loadPresetIntoAllSlots(const juce::String& presetName)
{
    const auto fileName = presetName + "." + presetExtension;
    const auto file = getUserPresetFolder().getChildFile(fileName);

    if (!file.existsAsFile())
    {
        initialiseProgramSlots();
        return;
    }

    const auto preset = readPresetFile(file);
    patchDocument_.loadIntoAllSlots(preset.get(), fileName, initialSlotValues(),
                                    juce::String("Init.") + presetExtension);
}

//==============================================================================
// Patch XML.

int FondrelCavindelAudioProcessor::applyPatchXml(const juce::XmlElement* xml, bool isPresetFile)
{
    return static_cast<int>(patchDocument_.applyPatchXml(xml, isPresetFile));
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
    restoreState(data, sizeInBytes);
}

bool FondrelCavindelAudioProcessor::restoreState(const void* data, int sizeInBytes)
{
    // A chunk that is not ours, is cut short or is hostile parses to nothing and changes nothing.
    const auto xml = PatchXmlCodec::parseStateChunk(data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName(PatchFormat::rootTag))
        return false;
    applyPatchXml(xml.get(), false);
    return true;
}

void FondrelCavindelAudioProcessor::setCurrentProgramStateInformation(const void* data, int sizeInBytes)
{
    if (const auto xml = PatchXmlCodec::parseStateChunk(data, sizeInBytes))
        applyCurrentProgramXml(*xml);
}

std::unique_ptr<juce::XmlElement> FondrelCavindelAudioProcessor::parsePresetText(const juce::String& text)
{
    return Zemvia::SafeXmlReader::parseText(text, PresetFileReader::maxFileBytes);
}

std::unique_ptr<juce::XmlElement> FondrelCavindelAudioProcessor::readPresetFile(const juce::File& file)
{
    return PresetFileReader::read(file).patch;
}
