#pragma once

#include "BlockCounts.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Plays blocks of stereo noise (of a fixed size) through a processing callback on one thread of its own, as a
// host's audio thread does, and records what each call did (AudioThreadProbe). Work a host does
// between blocks (beforeBlock) runs on the same thread but is not recorded.
class ProbedAudioThread
{
public:
    using Process = std::function<void(juce::AudioBuffer<float>&, juce::MidiBuffer&)>;

    static constexpr int defaultBlockSize = 512;

    explicit ProbedAudioThread(Process process, int blockSize = defaultBlockSize);
    ~ProbedAudioThread();

    // For a plug-in loaded by the host classes in this program: plays a few blocks to start up,
    // then one more, and returns the only mutex the plug-in locked or took by a try in that one, the
    // framework's lock around processBlock. Null when a plain block locks none or several.
    const void* findFrameworkLock();
    // For a processor played directly: the lock the callback holds around processBlock; every
    // call counts as the processor's.
    void useFrameworkLock(const void* mutex);

    // Plays count blocks.
    void play(int count, const std::function<void(int block)>& beforeBlock = {});
    // Plays blocks while action runs on the calling thread, then after more.
    void playDuring(const std::function<void()>& action, int after);

    const std::vector<BlockCounts>& blocks() const { return blocks_; }
    BlockCounts total() const;
    void clear() { blocks_.clear(); }

    // The last block's output equals its input, sample for sample (the effect is off).
    bool lastBlockPassedUnchanged() const;

private:
    void playBlock();
    void audioThreadLoop();
    void startOnAudioThread(std::function<void()> job);
    void waitForAudioThread();
    void runOnAudioThread(std::function<void()> job);

    Process process_;
    const int blockSize_;
    const void* frameworkLock_ = nullptr;
    const void* hostBinary_ = nullptr;
    juce::AudioBuffer<float> input_;
    juce::AudioBuffer<float> block_;
    juce::AudioBuffer<float> lastInput_;
    juce::MidiBuffer midi_;
    std::vector<BlockCounts> blocks_;
    int position_ = 0;

    std::mutex jobMutex_;
    std::condition_variable jobChanged_;
    std::function<void()> job_;
    bool quit_ = false;
    std::thread thread_;
};
