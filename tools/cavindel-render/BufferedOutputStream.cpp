/*
 * Collects writes in buffer_ and passes them to the owned destination when the next write would
 * not fit, on flush, before a seek and on destruction. Once the destination fails a write, failed_
 * stays set: every later write returns false at once.
 */
#include "BufferedOutputStream.h"

#include <cstring>

BufferedOutputStream::BufferedOutputStream(std::unique_ptr<juce::OutputStream> destination,
                                           size_t bufferBytes)
    : destination_(std::move(destination))
    , buffer_(bufferBytes)
{
}

BufferedOutputStream::~BufferedOutputStream()
{
    writeBuffered();
}

bool BufferedOutputStream::writeBuffered()
{
    if (used_ > 0 && !destination_->write(buffer_.data(), used_))
        failed_ = true;
    used_ = 0;
    return !failed_;
}

void BufferedOutputStream::flush()
{
    writeBuffered();
    destination_->flush();
}

bool BufferedOutputStream::setPosition(juce::int64 newPosition)
{
    return writeBuffered() && destination_->setPosition(newPosition);
}

juce::int64 BufferedOutputStream::getPosition()
{
    // Buffered bytes count as written: a destination at 1000 with 24 bytes buffered reports 1024.
    return destination_->getPosition() + static_cast<juce::int64>(used_);
}

bool BufferedOutputStream::write(const void* data, size_t numBytes)
{
    if (failed_)
        return false;
    if (used_ + numBytes > buffer_.size() && !writeBuffered())
        return false;
    // A write at least as large as the buffer goes straight through once the buffer is emptied, so
    // the order is kept.
    if (numBytes >= buffer_.size())
    {
        failed_ = !destination_->write(data, numBytes);
        return !failed_;
    }
    std::memcpy(buffer_.data() + used_, data, numBytes);
    used_ += numBytes;
    return true;
}
