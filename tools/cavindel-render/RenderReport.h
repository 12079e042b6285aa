#pragma once

#include "Renderer.h"

// The text the tool prints after a render: what was applied, the length, the levels in and
// out, and how fast the render ran.
class RenderReport
{
public:
    static juce::String summary(const RenderOptions& options, const Renderer::Outcome& outcome);

    // A level in dBFS for the summary; silence is shown as "-inf".
    static juce::String decibels(double linear);
};
