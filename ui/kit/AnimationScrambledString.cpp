#include "ui/kit/AnimationScrambledString.h"

#include "ui/kit/GuiKitHeaderConstants.h"

#include <cmath>

namespace Zemvia::Animation
{
namespace
{
constexpr float fullAlpha = 1.0f;
constexpr float faintestAlpha = 0.444f;
constexpr float fadeDepth = 0.556f;
constexpr int alphabetLength = 26;
} // namespace

ScrambledString::ScrambledString(const juce::StringArray& lines)
    : lines_(&lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (takesPart(lines[i]))
            playableLines_.push_back(i);
    currentIndex_ = static_cast<int>(playableLines_.size()) - 1;
    startTimerHz(framesPerSecond_);
}

ScrambledString::~ScrambledString()
{
    stopTimer();
    currentText_.clear();
    targetText_.clear();
    displayedText_.clear();
}

void ScrambledString::setTextColour(const juce::Colour& colour)
{
    colour_ = colour;
}

void ScrambledString::setFont(const juce::Font& font)
{
    font_ = font;
}

bool ScrambledString::takesPart(const juce::String& line) const
{
    const auto bytes = static_cast<int>(line.getNumBytesAsUTF8());
    return bytes >= 2 && bytes <= cycleTicks_;
}

juce::String ScrambledString::playableLine(int index) const
{
    return (*lines_)[playableLines_[static_cast<size_t>(index)]];
}

juce::String ScrambledString::getDisplayedText() const
{
    // The framework's text ends at the first zero byte, as the padded reveal relies on.
    return juce::String::fromUTF8(displayedText_.c_str());
}

void ScrambledString::paint(juce::Graphics& g)
{
    g.setFont(font_);
    // The fade scales the colour's own opacity: the transparent colour it starts with stays
    // invisible instead of turning into opaque black.
    g.setColour(colour_.withMultipliedAlpha(alpha_));
    g.drawText(getDisplayedText(), getLocalBounds().toFloat(), juce::Justification::centred, true);
}

void ScrambledString::timerCallback()
{
    if (playableLines_.empty())
        return;

    if (tick_ == 0)
        startCycle();

    if (tick_ >= 0 && tick_ < scrambleTicks_)
        scrambleStep();
    else
        alpha_ = fullAlpha;

    if (tick_ + 1 == scrambleTicks_)
    {
        // Padding zero bytes end the shown text until the reveal overwrites them.
        displayedText_.resize(targetText_.size(), '\0');
        position_ = 0;
    }

    if (scrambleTicks_ < tick_ && tick_ < 2 * static_cast<int>(targetText_.size()))
        revealStep();

    if (tick_ == scrambleTicks_)
        advanceLines();

    tick_ = (tick_ + 1) % cycleTicks_;
}

void ScrambledString::startCycle()
{
    currentText_ = playableLine(currentIndex_).toStdString();
    targetText_ = playableLine(nextIndex_).toStdString();
    displayedText_ = currentText_;
    scrambleTicks_ = static_cast<int>(targetText_.size()) - 1;
    position_ = static_cast<int>(displayedText_.size()) - 1;
    repaintIfShowing();
}

void ScrambledString::scrambleStep()
{
    const float progress = static_cast<float>(tick_) / static_cast<float>(scrambleTicks_);
    alpha_ =
        std::min(fullAlpha, std::max(faintestAlpha, fullAlpha - fadeDepth * std::pow(progress, goldenRatio)));

    // Seeded with the tick, so that a given tick always shows the same letter.
    random_.seed(static_cast<std::minstd_rand::result_type>(tick_));
    displayedText_[static_cast<size_t>(position_)] = static_cast<char>('A' + random_() % alphabetLength);

    if (--position_ < 0)
        position_ = static_cast<int>(currentText_.size()) - 1;
    repaintIfShowing();
}

void ScrambledString::revealStep()
{
    const auto targetLength = static_cast<int>(targetText_.size());
    displayedText_[static_cast<size_t>(position_)] = targetText_[static_cast<size_t>(position_)];
    position_ = (position_ + 1) % targetLength;
    repaintIfShowing();
}

void ScrambledString::repaintIfShowing()
{
    // The clock runs on while hidden; only the drawing waits until the text is on screen.
    if (isShowing())
        repaint();
}

void ScrambledString::advanceLines()
{
    const int count = static_cast<int>(playableLines_.size());
    const int oldIndex = currentIndex_;
    currentIndex_ = (oldIndex + 1) % count;
    nextIndex_ = (oldIndex + 2) % count;
    repaintIfShowing();
}
} // namespace Zemvia::Animation
