#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The transport a simple host gives its plug-ins: playing, 4/4, a fixed tempo, and the position
// of the block being rendered.
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    FixedTempoPlayHead(double tempoBpm, double sampleRate);

    void setSamplePosition(juce::int64 samplePosition) { samplePosition_ = samplePosition; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    double tempoBpm_;
    double sampleRate_;
    juce::int64 samplePosition_ = 0;
};
