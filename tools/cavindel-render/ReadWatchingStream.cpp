/*
 * Forwards every call to the wrapped stream; read also adds up the bytes asked for and the bytes
 * returned, until resetCounts sets both back to zero.
 */
#include "ReadWatchingStream.h"

ReadWatchingStream::ReadWatchingStream(std::unique_ptr<juce::InputStream> source)
    : source_(std::move(source))
{
}

void ReadWatchingStream::resetCounts()
{
    bytesAsked_ = 0;
    bytesGot_ = 0;
}

juce::int64 ReadWatchingStream::getTotalLength()
{
    return source_->getTotalLength();
}

bool ReadWatchingStream::isExhausted()
{
    return source_->isExhausted();
}

int ReadWatchingStream::read(void* destBuffer, int maxBytesToRead)
{
    const int got = source_->read(destBuffer, maxBytesToRead);
    // Negative requests and failed reads count as zero.
    bytesAsked_ += juce::jmax(0, maxBytesToRead);
    bytesGot_ += juce::jmax(0, got);
    return got;
}

juce::int64 ReadWatchingStream::getPosition()
{
    return source_->getPosition();
}

bool ReadWatchingStream::setPosition(juce::int64 newPosition)
{
    return source_->setPosition(newPosition);
}
