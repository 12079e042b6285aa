#include "ui/kit/Meter.h"

#include "ui/kit/GuiKitHeaderConstants.h"

namespace Zemvia
{
namespace
{
constexpr int barCount = 10;
constexpr float outlineAlpha = 0.08f;
constexpr int sideMargin = 4;
constexpr int topAndBottomMargin = 7;
} // namespace

void Meter::setLevel(const float& level)
{
    level_ = static_cast<int>(level * static_cast<float>(barCount));
    repaint();
}

void Meter::paint(juce::Graphics& g)
{
    auto bars = std::make_unique<juce::DrawableComposite>();
    // Entry 0 is the outline of all bars; entries 1 to level_ light single bars.
    for (int i = 0; i <= level_; ++i)
    {
        auto bar = std::make_unique<juce::DrawablePath>();
        bar->setPath(meterBarPaths[i]);
        bar->setFill(meterColours[i].withAlpha(i == 0 ? outlineAlpha : 1.0f));
        bars->addAndMakeVisible(bar.release()); // the composite deletes its children
    }
    bars_ = std::move(bars);

    const auto area = getLocalBounds().reduced(sideMargin, topAndBottomMargin).toFloat();
    bars_->drawWithin(g, area, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace Zemvia
