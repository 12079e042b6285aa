#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Passes every call through to the stream it wraps and counts, since the last reset, how many
// bytes were asked for and how many came back. A reader of uncompressed audio asks for exactly
// the bytes of the frames it reads and pads with silence what the file does not have; these
// counts tell a whole frame from a padded one.
class ReadWatchingStream : public juce::InputStream
{
public:
    explicit ReadWatchingStream(std::unique_ptr<juce::InputStream> source);

    void resetCounts();
    juce::int64 bytesAsked() const { return bytesAsked_; }
    juce::int64 bytesGot() const { return bytesGot_; }

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read(void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override;
    bool setPosition(juce::int64 newPosition) override;

private:
    std::unique_ptr<juce::InputStream> source_;
    juce::int64 bytesAsked_ = 0;
    juce::int64 bytesGot_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ReadWatchingStream)
};
