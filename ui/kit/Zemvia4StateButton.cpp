/*
 * Paints one frame of a four-frame vertical film strip, choosing it in paintButton from the toggle
 * and mouse state and cutting it out in drawFrame with the sizes cached by setImage.
 */
#include "ui/kit/Zemvia4StateButton.h"

namespace
{
constexpr float disabledOpacity = 0.4f;
}

Zemvia4StateButton::Zemvia4StateButton(const juce::String& componentName)
    : juce::Button(componentName)
{
    setClickingTogglesState(true);
}

void Zemvia4StateButton::setImage(juce::Image image)
{
    filmStrip_ = std::move(image);
    if (filmStrip_.isValid())
    {
        // Integer division: a 202-pixel-tall strip gives 50-pixel frames and leaves the bottom two
        // rows unused.
        frameHeight_ = filmStrip_.getHeight() / framesInStrip;
        frameWidth_ = filmStrip_.getWidth();
    }
    repaint();
}

int Zemvia4StateButton::getFrameHeight()
{
    return filmStrip_.isValid() ? filmStrip_.getHeight() / framesInStrip : 0;
}

int Zemvia4StateButton::getFrameWidth()
{
    return filmStrip_.isValid() ? filmStrip_.getWidth() : 0;
}

void Zemvia4StateButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    int frame = 0;
    // When clicking does not toggle, a press shows frame 2 and hovering frame 1.
    if (getClickingTogglesState())
        frame = getToggleState() ? (highlighted ? 2 : 3) : (highlighted ? 1 : 0);
    else
        frame = down ? 2 : (highlighted ? 1 : 0);
    drawFrame(g, frame);
}

void Zemvia4StateButton::drawFrame(juce::Graphics& g, int frameIndex)
{
    if (filmStrip_.isNull())
        return;

    g.setOpacity(isEnabled() ? 1.0f : disabledOpacity);
    g.drawImage(filmStrip_, 0, 0, getWidth(), getHeight(), 0, frameIndex * frameHeight_, frameWidth_,
                frameHeight_, false);
}
