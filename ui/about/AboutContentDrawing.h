#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the About box's content draws, apart from its two animated children: the layout that
// places everything and the painting of the border and the texts. All sizes come from one table
// of base sizes multiplied by the editor's scale, so the box grows and shrinks with the editor.
namespace Zemvia::Fondrel::About
{
// Indices into the size table.
enum SizeIndex
{
    piSize = 0,
    borderThickness = 1,
    unusedSize = 2,
    borderInset = 3,
    outerMargin = 4,
    logoMargin = 5,
    titleHeight = 6,
    textHeight = 7,
    smallTextHeight = 8,
    smallGap = 9,
    valueBoxHeight = 10,
    valueBoxCorner = 11,
    sizeCount
};

// Indices into the layout.
enum Area
{
    logoArea = 0,
    titleArea,
    versionArea,
    headingArea,
    creditsArea,
    formatCreditsArea,
    copyrightArea,
    areaCount
};

// The twelve base sizes, at scale 1.
juce::Array<float> makeBaseSizes();

// The base sizes times scale, in single precision.
juce::Array<float> scaleSizes(const juce::Array<float>& baseSizes, float scale);

// The areas of a content of the given bounds, indexed by Area.
juce::Array<juce::Rectangle<int>> layOut(juce::Rectangle<int> bounds, const juce::Array<float>& sizes);

// Border, title, version, format credits, copyright lines and heading. A fourth credit line
// names the FFT's origin when showFftCredit is set.
void paintContent(juce::Graphics& g, juce::Rectangle<int> bounds,
                  const juce::Array<juce::Rectangle<int>>& layout, const juce::Array<float>& sizes,
                  bool showFftCredit);
} // namespace Zemvia::Fondrel::About
