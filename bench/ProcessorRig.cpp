/*
 * One processor is held prepared for stereo at a fixed rate and block size and fed blocks cut from
 * a pre-made signal, cycling through it. loadNextBlock fills the buffer and advances the read
 * position; play and timeBlock both call it before processBlock and keepOutput after it, and
 * deliver changes parameters between blocks.
 */
#include "ProcessorRig.h"

#include "BenchSignal.h"

#include <benchmark/benchmark.h>

ProcessorRig::ProcessorRig(double sampleRate, int blockSize)
    : sampleRate_(sampleRate)
    , blockSize_(blockSize)
    , processor_(std::make_unique<FondrelCavindelAudioProcessor>())
    , buffer_(2, blockSize)
{
    // About a second of input, a whole number of blocks.
    const int length = juce::jmax(1, static_cast<int>(sampleRate) / blockSize) * blockSize;
    // The length is a whole number of blocks: 192000 / 64 gives 3000 blocks of 192000 samples,
    // 44100 / 512 gives 86 blocks of 44032; jmax keeps at least one block.
    left_ = BenchSignal::make(length, 0);
    right_ = BenchSignal::make(length, 1);

    // The result is not checked, so a refused layout leaves the processor's own.
    makeStereo(*processor_);
    processor_->setRateAndBufferSizeDetails(sampleRate_, blockSize_);
    processor_->prepareToPlay(sampleRate_, blockSize_);
}

ProcessorRig::~ProcessorRig()
{
    processor_->releaseResources();
}

bool ProcessorRig::makeStereo(juce::AudioProcessor& processor)
{
    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add(juce::AudioChannelSet::stereo());
    stereo.outputBuses.add(juce::AudioChannelSet::stereo());
    return processor.setBusesLayout(stereo);
}

void ProcessorRig::prepareAgain()
{
    // Released before preparing again, as a host stops before it restarts.
    processor_->releaseResources();
    processor_->prepareToPlay(sampleRate_, blockSize_);
}

void ProcessorRig::loadNextBlock()
{
    buffer_.copyFrom(0, 0, left_.data() + position_, blockSize_);
    buffer_.copyFrom(1, 0, right_.data() + position_, blockSize_);
    // The modulo lands exactly on 0 because the signal is a whole number of blocks.
    position_ = (position_ + static_cast<std::size_t>(blockSize_)) % left_.size();
    midi_.clear();
}

void ProcessorRig::keepOutput()
{
    benchmark::DoNotOptimize(buffer_.getReadPointer(0));
    benchmark::DoNotOptimize(buffer_.getReadPointer(1));
}

void ProcessorRig::play(int count)
{
    for (int i = 0; i < count; ++i)
    {
        loadNextBlock();
        processor_->processBlock(buffer_, midi_);
        keepOutput();
    }
}

void ProcessorRig::deliver(int index, float value)
{
    auto* parameter = processor_->getParameters()[index];
    // index must name one of the processor's parameters; setValue stores the value and the
    // separate call notifies the listeners.
    parameter->setValue(value);
    parameter->sendValueChangedMessageToListeners(value);
}
