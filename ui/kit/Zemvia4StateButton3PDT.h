#pragma once

#include "ui/kit/Zemvia4StateButton.h"

// A footswitch: its strip holds off, off while pressed, on, on while pressed; hovering changes
// nothing.
class Zemvia4StateButton3PDT : public Zemvia4StateButton
{
public:
    using Zemvia4StateButton::Zemvia4StateButton;

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    // The footswitch frame for the current toggle state; 0 when clicking does not toggle.
    int footswitchFrame(bool down) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Zemvia4StateButton3PDT)
};
