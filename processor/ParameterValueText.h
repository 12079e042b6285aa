#pragma once

#include <juce_core/juce_core.h>

// Value-to-text functions of the host parameters. Each takes the parameter's plain value (for
// these parameters the normalised 0..1 value) and the host's maximum text length; a maximum of
// 0 or less means "no limit".
juce::String rateValueText(float value, int maximumStringLength);
juce::String tenfoldValueText(float value, int maximumStringLength);
juce::String crossoverValueText(float value, int maximumStringLength);
juce::String mixValueText(float value, int maximumStringLength);
juce::String widthValueText(float value, int maximumStringLength);
