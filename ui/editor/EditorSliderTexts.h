#pragma once

#include <juce_core/juce_core.h>

// What the value popups of the editor's sliders show for a slider value x (0..1): the numbers
// of the host parameters' own value texts, with the unit written in.
namespace EditorSliderTexts
{
// Free rotation rate, "5.00Hz" at 0.5.
juce::String rate(double x);
// Depth, distance, intensity and level: x times ten, "7.93" at 0.7933.
juce::String tenfold(double x);
// Crossover frequency, "10Hz" at 0 to "1000Hz" at 1.
juce::String crossover(double x);
// Dry/wet mix, "Dry: 42%, Wet: 58%" at 0.58013.
juce::String mix(double x);
} // namespace EditorSliderTexts
