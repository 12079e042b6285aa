#include "ModulatingDelayLine.h"

#include "RampLength.h"

#include <algorithm>
#include <cmath>

namespace
{
// Longest buffer we allocate: every index stays exactly representable as a float, which the
// read position arithmetic relies on (about 6 minutes at 44.1 kHz).
constexpr double maxBufferLength = 16777216.0;
} // namespace

ModulatingDelayLine::ModulatingDelayLine()
{
    ModulatingDelayLine::clearState();
    ModulatingDelayLine::initialise();
}

ModulatingDelayLine::~ModulatingDelayLine() = default;

void ModulatingDelayLine::setSampleRate(float sampleRate)
{
    sampleRate_ = sampleRate;
    depthRampLength_ = rampLengthForSampleRate(sampleRate);
    delayRampLength_ = 16 * depthRampLength_;
    allocateBuffers();
}

void ModulatingDelayLine::setMaxDelay(float ms)
{
    maxDelayMs_ = ms;
    bufferLengthMs_ = ms + maxDepthMs_ + 10.0f;
    allocateBuffers();
}

void ModulatingDelayLine::setMaxDepth(float ms)
{
    maxDepthMs_ = ms;
    bufferLengthMs_ = maxDelayMs_ + ms + 10.0f;
    allocateBuffers();
}

void ModulatingDelayLine::allocateBuffers()
{
    double length = static_cast<double>(bufferLengthMs_) * 0.001 * static_cast<double>(sampleRate_);
    // A broken rate or limit (NaN, negative) leaves the line without memory; an absurd one is
    // capped instead of asking for gigabytes.
    if (!(length >= 1.0))
        length = 0.0;
    length = std::min(length, maxBufferLength);
    bufferLength_ = static_cast<int>(length);

    pairStorage_.reset();
    slotsToClear_ = 0;
    if (bufferLength_ > 0)
        pairStorage_ = std::make_unique<StereoPair[]>(static_cast<std::size_t>(bufferLength_));

    // The write position survives a reallocation, but never outside the new buffer.
    if (writeIndex_ < 0 || writeIndex_ >= bufferLength_)
        writeIndex_ = 0;
}

void ModulatingDelayLine::startClearing() noexcept
{
    writeIndex_ = 0;
    slotsToClear_ = pairStorage_ != nullptr ? bufferLength_ : 0;
}

void ModulatingDelayLine::clearSome(int slots) noexcept
{
    const int count = std::min(std::max(slots, 0), slotsToClear_);
    slotsToClear_ -= count;
    std::fill(pairStorage_.get() + slotsToClear_, pairStorage_.get() + slotsToClear_ + count, StereoPair{});
}

void ModulatingDelayLine::clearBuffers() noexcept
{
    slotsToClear_ = 0;
    if (bufferLength_ <= 0)
        return;
    if (pairStorage_ != nullptr)
        std::fill(pairStorage_.get(), pairStorage_.get() + bufferLength_, StereoPair{});
}

void ModulatingDelayLine::clearState()
{
    writeIndex_ = 0;
    clearBuffers();
}

void ModulatingDelayLine::initialise()
{
    writeIndex_ = 0;
}

void ModulatingDelayLine::update()
{
    writeIndex_ = 0;
    startDelayRamp();
    startDepthRamp();
}

void ModulatingDelayLine::setDelay(float ms)
{
    delayTargetMs_ = ms > maxDelayMs_ ? maxDelayMs_ : ms;
}

void ModulatingDelayLine::setDepth(float ms)
{
    depthTargetMs_ = ms > maxDepthMs_ ? maxDepthMs_ : ms;
}

void ModulatingDelayLine::startDelayRamp()
{
    delayCounter_ = 0;
    delayStep_ = (delayTargetMs_ - delayMs_) / static_cast<float>(delayRampLength_);
}

void ModulatingDelayLine::startDepthRamp()
{
    depthCounter_ = 0;
    depthStep_ = (depthTargetMs_ - depthMs_) / static_cast<float>(depthRampLength_);
}

void ModulatingDelayLine::snap()
{
    delayMs_ = delayTargetMs_;
    depthMs_ = depthTargetMs_;
    delayCounter_ = delayRampLength_;
    depthCounter_ = depthRampLength_;
    delayStep_ = 0.0f;
    depthStep_ = 0.0f;
    writeIndex_ = 0;
    clearBuffers();
}

void ModulatingDelayLine::alignToBeat(int samplePosition, int bpm)
{
    if (bpm <= 0)
    {
        clearState();
        return;
    }
    const float samplesPerBeat = sampleRate_ / (static_cast<float>(bpm) / 60.0f);
    const float positionInBeat = std::fmod(static_cast<float>(samplePosition), samplesPerBeat) + 0.5f;
    // Negative positions, broken rates and beats longer than the buffer start at 0.
    int index = 0;
    if (positionInBeat >= 0.0f && positionInBeat < static_cast<float>(bufferLength_))
        index = static_cast<int>(positionInBeat);
    writeIndex_ = index < bufferLength_ ? index : 0;
    clearBuffers();
}

float ModulatingDelayLine::wrapReadPositionSlow(float r, float lengthF) noexcept
{
    float wrapped = std::fmod(r, lengthF); // NaN for NaN or infinite positions
    // A read distance beyond a whole buffer leaves a negative remainder: fold it into range.
    if (wrapped < 0.0f)
        wrapped += lengthF;
    if (!(wrapped >= 0.0f && wrapped < lengthF))
        wrapped = 0.0f;
    return wrapped;
}
