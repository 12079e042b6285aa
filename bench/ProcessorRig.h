#pragma once

#include "processor/FondrelCavindelAudioProcessor.h"

#include <chrono>
#include <memory>
#include <vector>

// One plug-in instance played as a host plays it, for the figures that need the host's path
// through processBlock: stereo in and out, the benchmark input walked through block by block,
// automation delivered on the calling thread (the audio thread, in a host) before a block.
class ProcessorRig
{
public:
    ProcessorRig(double sampleRate, int blockSize);
    ~ProcessorRig();

    // Stereo in, stereo out; false when the processor refuses the layout.
    static bool makeStereo(juce::AudioProcessor& processor);

    FondrelCavindelAudioProcessor& processor() { return *processor_; }
    Cavindel::BypassState bypassState() const { return processor_->getEffectModule().getBypassState(); }

    // What a host does when it stops and starts playing again.
    void prepareAgain();

    // The next block of input through processBlock; returns the seconds processBlock took.
    double timeBlock()
    {
        return timeBlock([] {});
    }
    // The same, with work a host does on the audio thread right before the block (automation)
    // timed along with it.
    template <typename HostWork>
    double timeBlock(HostWork&& beforeBlock)
    {
        loadNextBlock();
        const auto start = std::chrono::steady_clock::now();
        beforeBlock();
        processor_->processBlock(buffer_, midi_);
        const auto end = std::chrono::steady_clock::now();
        keepOutput();
        return std::chrono::duration<double>(end - start).count();
    }
    // The next count blocks, not timed.
    void play(int count);

    // An automation value, as a plug-in wrapper hands it over: the parameter takes the value,
    // then its listeners (the processor's routing) hear of it.
    void deliver(int index, float value);

private:
    void loadNextBlock();
    // Keeps the compiler from dropping the processing whose output nothing reads.
    void keepOutput();

    const double sampleRate_;
    const int blockSize_;
    std::unique_ptr<FondrelCavindelAudioProcessor> processor_;
    std::vector<float> left_;
    std::vector<float> right_;
    std::size_t position_ = 0;
    juce::AudioBuffer<float> buffer_;
    juce::MidiBuffer midi_;

    JUCE_DECLARE_NON_COPYABLE(ProcessorRig)
};
