#include "ProbedAudioThread.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
constexpr int numChannels = 2;
constexpr int inputLength = 48000;
// Enough for every case: blocks are recorded into storage reserved beforehand.
constexpr size_t maximumBlocks = 1 << 16;
// A host plays a block every few milliseconds; a pause keeps the count of blocks played during
// an action on another thread modest without leaving that action alone.
constexpr auto pauseBetweenBlocks = std::chrono::microseconds(200);
} // namespace

ProbedAudioThread::ProbedAudioThread(Process process, int blockSize)
    : process_(std::move(process))
    , blockSize_(blockSize)
    , input_(numChannels, inputLength)
    , block_(numChannels, blockSize)
    , lastInput_(numChannels, blockSize)
{
    juce::Random random(9);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < inputLength; ++i)
            input_.setSample(c, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));
    midi_.ensureSize(256);
    blocks_.reserve(maximumBlocks);
    thread_ = std::thread([this] { audioThreadLoop(); });
}

const void* ProbedAudioThread::findFrameworkLock()
{
    hostBinary_ = AudioThreadProbe::thisProgram();
    const void* found = nullptr;
    bool single = true;
    runOnAudioThread(
        [&]
        {
            // The first blocks also carry the framework's start-up work (the host's first
            // delivery of every parameter value, buffers set up on first use).
            for (int warmUp = 0; warmUp < 4; ++warmUp)
            {
                for (int c = 0; c < numChannels; ++c)
                    block_.copyFrom(c, 0, input_, c, 0, blockSize_);
                process_(block_, midi_);
            }
            AudioThreadProbe::begin();
            process_(block_, midi_);
            AudioThreadProbe::end();
            for (std::size_t i = 0; i < AudioThreadProbe::size(); ++i)
            {
                const auto& event = AudioThreadProbe::at(i);
                using Kind = AudioThreadProbe::Kind;
                if (event.kind != Kind::lock && event.kind != Kind::wait && event.kind != Kind::tried)
                    continue;
                if (AudioThreadProbe::requester(event) == hostBinary_)
                    continue;
                single = single && (found == nullptr || found == event.mutex);
                found = event.mutex;
            }
        });
    frameworkLock_ = single ? found : nullptr;
    return frameworkLock_;
}

void ProbedAudioThread::playBlock()
{
    for (int c = 0; c < numChannels; ++c)
    {
        block_.copyFrom(c, 0, input_, c, position_, blockSize_);
        lastInput_.copyFrom(c, 0, input_, c, position_, blockSize_);
    }
    position_ = (position_ + blockSize_) % (inputLength - blockSize_);
    midi_.clear();

    AudioThreadProbe::begin();
    process_(block_, midi_);
    AudioThreadProbe::end();

    // Beyond the reserved storage the record would allocate: the last block stands for the rest
    // and is marked unexamined.
    if (blocks_.size() < blocks_.capacity())
        blocks_.push_back(BlockCounts::fromProbe(frameworkLock_, hostBinary_));
    else
        blocks_.back().overflowed = true;
}

void ProbedAudioThread::play(int count, const std::function<void(int)>& beforeBlock)
{
    runOnAudioThread(
        [&]
        {
            for (int i = 0; i < count; ++i)
            {
                if (beforeBlock)
                    beforeBlock(i);
                playBlock();
            }
        });
}

void ProbedAudioThread::playDuring(const std::function<void()>& action, int after)
{
    std::atomic<bool> done{false};
    std::atomic<bool> started{false};
    startOnAudioThread(
        [&]
        {
            while (!done.load())
            {
                playBlock();
                started = true;
                std::this_thread::sleep_for(pauseBetweenBlocks);
            }
            for (int i = 0; i < after; ++i)
                playBlock();
        });
    while (!started.load())
        std::this_thread::yield();
    action();
    done = true;
    waitForAudioThread();
}

// One thread plays every block, as a host's audio thread does: whatever the framework sets up
// once per thread (thread-local storage of the plug-in) is set up in the first blocks.
void ProbedAudioThread::audioThreadLoop()
{
    std::unique_lock<std::mutex> lock(jobMutex_);
    for (;;)
    {
        jobChanged_.wait(lock, [this] { return quit_ || job_ != nullptr; });
        if (job_ == nullptr)
            return;
        lock.unlock();
        job_();
        lock.lock();
        job_ = nullptr;
        jobChanged_.notify_all();
    }
}

void ProbedAudioThread::startOnAudioThread(std::function<void()> job)
{
    const std::lock_guard<std::mutex> lock(jobMutex_);
    job_ = std::move(job);
    jobChanged_.notify_all();
}

void ProbedAudioThread::waitForAudioThread()
{
    std::unique_lock<std::mutex> lock(jobMutex_);
    jobChanged_.wait(lock, [this] { return job_ == nullptr; });
}

void ProbedAudioThread::runOnAudioThread(std::function<void()> job)
{
    startOnAudioThread(std::move(job));
    waitForAudioThread();
}

ProbedAudioThread::~ProbedAudioThread()
{
    {
        const std::lock_guard<std::mutex> lock(jobMutex_);
        quit_ = true;
        jobChanged_.notify_all();
    }
    thread_.join();
}

void ProbedAudioThread::useFrameworkLock(const void* mutex)
{
    frameworkLock_ = mutex;
    hostBinary_ = nullptr;
}

BlockCounts ProbedAudioThread::total() const
{
    BlockCounts sum;
    for (const auto& block : blocks_)
        sum += block;
    return sum;
}

bool ProbedAudioThread::lastBlockPassedUnchanged() const
{
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < blockSize_; ++i)
            if (block_.getSample(c, i) != lastInput_.getSample(c, i))
                return false;
    return true;
}
