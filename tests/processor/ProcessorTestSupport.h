#pragma once

#include "processor/FondrelCavindelAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

// Helpers for driving the processor the way a host does: layouts, preparation, blocks, a play
// head, host chunks.
namespace processor_test
{
using Processor = FondrelCavindelAudioProcessor;
constexpr int numParameters = kNumCavindelParameters;

// Every test builds its instances inside a running framework (message manager, strings).
class JuceEnvironment
{
public:
    JuceEnvironment() = default;

private:
    juce::ScopedJuceInitialiser_GUI initialiser_;
};

inline juce::AudioProcessor::BusesLayout layout(const juce::AudioChannelSet& in,
                                                const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout result;
    result.inputBuses.add(in);
    result.outputBuses.add(out);
    return result;
}

// A host buffer for the processor's current layout: max(inputs, outputs) channels, the inputs
// filled with a deterministic test signal and any output-only channel filled with garbage, as
// a host may hand it over.
inline juce::AudioBuffer<float> makeSignal(int numChannels, int numSamples, float sampleRate = 44100.0f)
{
    juce::AudioBuffer<float> buffer(numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* data = buffer.getWritePointer(channel);
        for (int i = 0; i < numSamples; ++i)
        {
            const float t = static_cast<float>(i) / sampleRate;
            data[i] =
                0.4f * std::sin(2.0f * juce::MathConstants<float>::pi * (220.0f + 110.0f * channel) * t) +
                0.2f * std::sin(2.0f * juce::MathConstants<float>::pi * 3150.0f * t);
        }
    }
    return buffer;
}

// Runs a whole buffer through the processor in blocks of blockSize samples.
inline void processInBlocks(Processor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    for (int offset = 0; offset < buffer.getNumSamples(); offset += blockSize)
    {
        const int count = juce::jmin(blockSize, buffer.getNumSamples() - offset);
        juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), offset,
                                       count);
        processor.processBlock(block, midi);
    }
}

inline bool buffersEqual(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                         int numChannels)
{
    if (a.getNumSamples() != b.getNumSamples())
        return false;
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample(channel, i) != b.getSample(channel, i))
                return false;
    return true;
}

inline bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(buffer.getSample(channel, i)))
                return false;
    return true;
}

inline float maxAbsDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                              int channel)
{
    float result = 0.0f;
    for (int i = 0; i < juce::jmin(a.getNumSamples(), b.getNumSamples()); ++i)
        result = juce::jmax(result, std::abs(a.getSample(channel, i) - b.getSample(channel, i)));
    return result;
}

// A play head that reports a fixed position, with or without a tempo.
class TestPlayHead : public juce::AudioPlayHead
{
public:
    std::optional<double> bpm;
    bool hasPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasPosition)
            return {};
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm(*bpm);
        return info;
    }
};

inline juce::MemoryBlock stateOf(Processor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}

inline juce::String hostStateText(Processor& processor)
{
    return processor.createPatchXml(false).toString();
}

// A host chunk in the framework's binary XML form, from XML text.
inline juce::MemoryBlock chunkFromText(const juce::String& xmlText)
{
    auto xml = juce::parseXML(xmlText);
    juce::MemoryBlock block;
    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary(*xml, block);
    return block;
}

// A chunk with the framework's header around arbitrary text, parsed or not.
inline juce::MemoryBlock rawChunk(const juce::String& text)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out(block, false);
        out.writeInt(0x21324356);
        out.writeInt(static_cast<int>(text.getNumBytesAsUTF8()));
        out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte(0);
    }
    return block;
}

inline std::vector<float> parameterValues(Processor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

inline std::vector<float> liveSlotValues(Processor& processor)
{
    std::vector<float> values;
    for (int i = 0; i < numParameters; ++i)
        values.push_back(processor.getStoredParameterValue(i));
    return values;
}
} // namespace processor_test
