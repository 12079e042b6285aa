/*
 * Footswitch frames ignore hover: the toggle state picks the pair (0 and 1 off, 2 and 3 on) and a
 * press picks the second of it.
 */
#include "ui/kit/Zemvia4StateButton3PDT.h"

void Zemvia4StateButton3PDT::paintButton(juce::Graphics& g, bool, bool down)
{
    drawFrame(g, footswitchFrame(down));
}

int Zemvia4StateButton3PDT::footswitchFrame(bool down) const
{
    if (!getClickingTogglesState())
        return 0;
    const int pressed = down ? 1 : 0;
    return getToggleState() ? 2 + pressed : pressed;
}
