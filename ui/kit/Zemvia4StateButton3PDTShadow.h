#pragma once

#include "ui/kit/Zemvia4StateButton3PDT.h"

#include <limits>

// A footswitch whose artwork carries a shadow: only the area from the top-left corner up to
// the hit size (both edges included) reacts to the mouse.
class Zemvia4StateButton3PDTShadow : public Zemvia4StateButton3PDT
{
public:
    using Zemvia4StateButton3PDT::Zemvia4StateButton3PDT;

    void setHitArea(int width, int height);

    bool hitTest(int x, int y) override;

protected:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    // Until the owner sets a hit area the whole component reacts, like any other button.
    int hitWidth_ = std::numeric_limits<int>::max();
    int hitHeight_ = std::numeric_limits<int>::max();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Zemvia4StateButton3PDTShadow)
};
