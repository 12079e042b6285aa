/*
 * Picks footswitch frames from toggle, press and lamp state, repainting only when the lamp flag
 * changes.
 */
#include "ui/kit/Zemvia4StateButton3PDTLed.h"

void Zemvia4StateButton3PDTLed::setLedOn(bool ledOn)
{
    ledOn_ = ledOn;
    if (ledOn_ != ledShown_)
    {
        repaint();
        // ledShown_ starts true, so the first setLedOn(false) still repaints.
        ledShown_ = ledOn_;
    }
}

void Zemvia4StateButton3PDTLed::paintButton(juce::Graphics& g, bool, bool down)
{
    int frame = 0;
    if (!getClickingTogglesState())
        frame = down ? 2 : 0;
    else if (getToggleState())
        frame = down ? 3 : (ledOn_ ? 2 : 0);
    else
        frame = down ? 1 : 0;
    drawFrame(g, frame);
}
