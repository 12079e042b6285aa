/*
 * Polls the device manager's input level on a timer and repaints only when the level has moved by
 * more than smallestVisibleChange. The level is drawn through the look-and-feel.
 */
#include "ui/kit/SimpleDeviceManagerInputLevelMeter.h"

#include <cmath>

namespace Zemvia
{
SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter(
    juce::AudioDeviceManager& deviceManager)
    : manager(deviceManager)
    , levelSource(manager.getInputLevelGetter())
{
    startTimerHz(pollsPerSecond);
}

SimpleDeviceManagerInputLevelMeter::~SimpleDeviceManagerInputLevelMeter()
{
    stopTimer();
}

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    if (!isShowing())
    {
        // Zeroed while hidden, so getLevel reports 0 then.
        level = 0.0f;
        return;
    }

    const auto newLevel = static_cast<float>(levelSource->getCurrentLevel());
    if (std::abs(level - newLevel) > smallestVisibleChange)
    {
        level = newLevel;
        repaint();
    }
}

// A level of 0.125 draws as 0.5. At 0 the log is minus infinity and exp of that is 0.
void SimpleDeviceManagerInputLevelMeter::paint(juce::Graphics& g)
{
    // The cube root lifts quiet input into view.
    getLookAndFeel().drawLevelMeter(g, getWidth(), getHeight(), std::exp(std::log(level) / 3.0f));
}
} // namespace Zemvia
