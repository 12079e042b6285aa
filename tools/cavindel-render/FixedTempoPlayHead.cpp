/*
 * Reports a transport position derived only from the sample position set before each block, at the
 * fixed tempo and sample rate given at construction.
 */
#include "FixedTempoPlayHead.h"

FixedTempoPlayHead::FixedTempoPlayHead(double tempoBpm, double sampleRate)
    : tempoBpm_(tempoBpm)
    , sampleRate_(sampleRate)
{
}

juce::Optional<juce::AudioPlayHead::PositionInfo> FixedTempoPlayHead::getPosition() const
{
    PositionInfo info;
    // For example sample 96000 at 48000 Hz and 120 bpm gives 2 s, 4 quarter notes, a last bar
    // start at 4 and a bar count of 1.
    const double seconds = static_cast<double>(samplePosition_) / sampleRate_;
    const double quarterNotes = seconds * tempoBpm_ / 60.0;
    info.setBpm(tempoBpm_);
    info.setTimeSignature(TimeSignature{4, 4});
    info.setTimeInSamples(samplePosition_);
    info.setTimeInSeconds(seconds);
    info.setPpqPosition(quarterNotes);
    info.setPpqPositionOfLastBarStart(std::floor(quarterNotes / 4.0) * 4.0);
    info.setBarCount(static_cast<juce::int64>(quarterNotes / 4.0));
    info.setIsPlaying(true);
    return info;
}
