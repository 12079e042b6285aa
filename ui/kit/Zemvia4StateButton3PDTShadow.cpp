/*
 * Limits mouse reaction to a rectangle from the top-left corner, both far edges included; painting
 * is the footswitch's own.
 */
#include "ui/kit/Zemvia4StateButton3PDTShadow.h"

void Zemvia4StateButton3PDTShadow::setHitArea(int width, int height)
{
    hitWidth_ = width;
    hitHeight_ = height;
}

bool Zemvia4StateButton3PDTShadow::hitTest(int x, int y)
{
    return x <= hitWidth_ && y <= hitHeight_;
}

void Zemvia4StateButton3PDTShadow::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    Zemvia4StateButton3PDT::paintButton(g, highlighted, down);
}
