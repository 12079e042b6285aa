#include "ui/editor/EditorSliderTexts.h"

#include "engine/ParameterMappings.h"

#include <cmath>

namespace EditorSliderTexts
{
juce::String rate(double x)
{
    // The slider's own double value, so the popup follows the handle to the last step.
    const double hz = (std::pow(9.0, x) - 1.0) * 0.125 * 20.0;
    return juce::String(hz, 2) + "Hz";
}

juce::String tenfold(double x)
{
    return juce::String(x * 10.0, 2);
}

juce::String crossover(double x)
{
    // The parameter's own single-precision mapping: the popup and the host agree to the hertz.
    return juce::String(juce::roundToInt(crossoverFrequencyHz(static_cast<float>(x)))) + "Hz";
}

juce::String mix(double x)
{
    return "Dry: " + juce::String(juce::roundToInt((1.0 - x) * 100.0)) +
           "%, Wet: " + juce::String(juce::roundToInt(x * 100.0)) + "%";
}
} // namespace EditorSliderTexts
