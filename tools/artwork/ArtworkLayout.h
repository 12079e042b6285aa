#pragma once

#include <array>

/** Where the editor places its children on the 1060 x 1300 artwork, and the sizes of the images
    that it draws there. The background is drawn around these places. */
namespace ArtworkLayout
{
constexpr int width = 1060;
constexpr int height = 1300;

// Rows covered by the top bar (0 to 60) and by the settings strip (58 to 120) when it is shown.
constexpr int coveredBandHeight = 120;

constexpr int trackTop = 270;
constexpr int trackWidth = 72;
constexpr int trackHeight = 394;
constexpr std::array<int, 7> trackLefts{231, 319, 405, 493, 580, 667, 755};
constexpr std::array<const char*, 7> trackLabels{"RATE",      "DEPTH", "DISTANCE", "INTENSITY",
                                                 "CROSSOVER", "MIX",   "LEVEL"};

constexpr int handleWidth = 72;
constexpr int handleHeight = 96;
constexpr int handleTravel = trackHeight - handleHeight;

/** Row of the handle's middle for a slider value from 0 to 1. */
constexpr float handleCentreY(float value)
{
    return (float)trackTop + (1.0f - value) * (float)handleTravel + (float)handleHeight * 0.5f;
}

constexpr int footswitchLeft = 476;
constexpr int footswitchTop = 944;
constexpr int footswitchFrameWidth = 226;
constexpr int footswitchFrameHeight = 246;
constexpr int footswitchFrames = 4;
// The pedal the user clicks lies in this part of the frame's top-left corner.
constexpr int pedalWidth = 110;
constexpr int pedalHeight = 178;

// Switch and lamp, relative to the frame's top-left corner.
constexpr float lampCentreX = 55.0f;
constexpr float lampCentreY = 36.0f;
constexpr float lampRadius = 12.0f;
constexpr float switchCentreX = 55.0f;
constexpr float switchCentreY = 118.0f;
constexpr float switchNutRadius = 42.0f;

constexpr int logoFrameSize = 240;
constexpr int logoFrames = 37;
} // namespace ArtworkLayout
