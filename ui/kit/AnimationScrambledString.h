#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <random>
#include <string>
#include <vector>

namespace Zemvia::Animation
{
// Shows one line of a list at a time and turns it into the next one every six seconds: the old
// text is overwritten from right to left with random capital letters while it fades, then the
// new text is revealed from left to right. The letters for a given tick are always the same.
//
// Lines are handled byte by byte. A line takes part when it holds at least two bytes (there must
// be a byte to scramble and a reveal to restart) and no more bytes than a cycle has ticks (its
// scramble must end within the cycle); other lines are skipped.
class ScrambledString : public juce::Component, public juce::Timer
{
public:
    // The list is the caller's: it must outlive the component and stay unchanged.
    explicit ScrambledString(const juce::StringArray& lines);
    ~ScrambledString() override;

    // Transparent black until the owner sets a colour. Neither setter repaints.
    void setTextColour(const juce::Colour& colour);
    void setFont(const juce::Font& font);

    void paint(juce::Graphics& g) override;
    void resized() override {}
    void timerCallback() override;

    // What is on screen: the text up to its first zero byte, and its opacity.
    juce::String getDisplayedText() const;
    float getTextAlpha() const { return alpha_; }

private:
    bool takesPart(const juce::String& line) const;
    void startCycle();
    void scrambleStep();
    void revealStep();
    void advanceLines();
    void repaintIfShowing();
    juce::String playableLine(int index) const;

    const juce::StringArray* lines_;
    int framesPerSecond_ = 24;
    int cycleTicks_ = 144;
    float alpha_ = 1.0f;
    // Indices into playableLines_, which lists the lines of *lines_ that take part, in order.
    int currentIndex_ = 0;
    int nextIndex_ = 0;
    int tick_ = 0;
    int scrambleTicks_ = 0;
    int position_ = 0;
    juce::Colour colour_{0x00000000};
    juce::Font font_;
    std::string currentText_;
    std::string targetText_;
    std::string displayedText_;
    std::vector<int> playableLines_;
    // Our own generator: drawing from the C library's would disturb the random sequence of the
    // host and of every other plug-in in the process.
    std::minstd_rand random_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScrambledString)
};
} // namespace Zemvia::Animation
