#pragma once

#include "ui/kit/Zemvia4StateButton.h"

// A footswitch with a lamp: when on, the lit frame shows only while the lamp flag is set, so
// the owner can light the lamp for a state other than the toggle state.
class Zemvia4StateButton3PDTLed : public Zemvia4StateButton
{
public:
    using Zemvia4StateButton::Zemvia4StateButton;

    // Repaints only when the lamp differs from what was last painted for.
    void setLedOn(bool ledOn);

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    bool ledOn_ = false;
    bool ledShown_ = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Zemvia4StateButton3PDTLed)
};
