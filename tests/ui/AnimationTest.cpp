/*
 * Tests three timer-driven animation components (a film strip, scrambled text and scrolling
 * credits) by stopping each one's own timer and calling its timer callback by hand, so every frame
 * can be checked tick by tick. The strip helpers number each frame through its red channel and
 * read the shown frame back from one painted pixel. The scrambled-text helpers compare the
 * displayed text with masks at chosen ticks. The last tests check that repaints are asked for only
 * on screen, that the real timer intervals are right, and that a hidden component keeps ticking.
 */
#include "WidgetTestSupport.h"

#include "ui/kit/AnimationScrambledString.h"
#include "ui/kit/AnimationScrollingString.h"
#include "ui/kit/AnimationStrip.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
using Zemvia::Animation::ScrambledString;
using Zemvia::Animation::ScrollingString;
using Zemvia::Animation::Strip;

// Calling timerCallback directly advances the animation with no message loop, so a test knows
// exactly how many steps have run.
void tick(juce::Timer& animation, int times = 1)
{
    for (int i = 0; i < times; ++i)
        animation.timerCallback();
}

// The tests drive the clock themselves.
template <typename Animation, typename... Args>
std::unique_ptr<Animation> stopped(Args&&... args)
{
    auto animation = std::make_unique<Animation>(std::forward<Args>(args)...);
    // The last test in the file shows the constructor starts the timer; stopping it here keeps
    // real timer events from adding ticks the test did not count.
    animation->stopTimer();
    return animation;
}

// ---------------------------------------------------------------------------------------------
// Film strip

constexpr int frameSize = 4;

// frameCount frames of 4 x 4 pixels; frame i is painted with red i, so the shown frame can be
// read back from the pixels.
juce::Image numberedStrip(int frameCount)
{
    // One frame wide and frameCount frames tall, cleared to transparent, so any area no frame
    // covers reads back with alpha 0.
    juce::Image strip(juce::Image::ARGB, frameSize, frameCount * frameSize, true);
    juce::Graphics g(strip);
    for (int i = 0; i < frameCount; ++i)
    {
        // Red carries the frame index as a byte, so at most 256 frames can be told apart; the
        // colour is opaque, so even frame 0 has non-zero alpha.
        g.setColour(juce::Colour(static_cast<juce::uint8>(i), static_cast<juce::uint8>(200),
                                 static_cast<juce::uint8>(0)));
        g.fillRect(0, i * frameSize, frameSize, frameSize);
    }
    return strip;
}

// The frame on screen; -1 when nothing is drawn.
int shownFrame(Strip& strip)
{
    // Samples pixel (2, 2), the middle of the 4 x 4 component; alpha 0 there means no frame was
    // drawn.
    const auto pixel = PaintedPixels::paint(strip).getPixelAt(frameSize / 2, frameSize / 2);
    return pixel.getAlpha() == 0 ? -1 : pixel.getRed();
}

std::unique_ptr<Strip> stoppedStrip(const juce::Image& image, int frameHeight)
{
    auto strip = stopped<Strip>(image, frameHeight);
    // Bounds of exactly one frame put the sampled middle pixel inside whichever frame is drawn.
    strip->setBounds(0, 0, frameSize, frameSize);
    return strip;
}

TEST(AnimationStrip, PlaysForwardHoldsPlaysBackwardAndNeverShowsTheCover)
{
    // With 37 frames, frame 0 is the cover; the expected sequence starts at 1 and never contains
    // 0.
    auto strip = stoppedStrip(numberedStrip(37), frameSize);

    // One cycle from frame 1 back to frame 1: 35 steps forward, 215 further ticks on the last
    // frame (216 with the tick that reached it), 35 steps back; then forward again.
    std::vector<int> expected{1};
    for (int f = 2; f <= 36; ++f)
        expected.push_back(f);
    expected.insert(expected.end(), 215, 36);
    for (int f = 35; f >= 1; --f)
        expected.push_back(f);
    expected.push_back(2);
    // Size check of the table built above: 1 start + 35 forward + 215 hold + 35 back + 1 restart =
    // 287.
    ASSERT_EQ(expected.size(), 1u + 285u + 1u);

    // The frame before any tick is recorded first, so the loop below adds exactly one tick per
    // remaining entry.
    std::vector<int> shown{shownFrame(*strip)};
    for (size_t i = 1; i < expected.size(); ++i)
    {
        tick(*strip);
        shown.push_back(shownFrame(*strip));
    }
    EXPECT_EQ(shown, expected);
}

TEST(AnimationStrip, HoldTimeFollowsTheHoldSeconds)
{
    struct Case
    {
        int frames;
        int holdSeconds;
        int ticksOnLastFrame;
    };
    // Ticks on the last frame scale as 24 per hold second: 9 s gives 216, 2 s gives 48, 1 s gives
    // 24. The first test expects the same 216 without calling setHoldSeconds.
    for (const auto& c : {Case{37, 9, 216}, Case{37, 2, 48}, Case{5, 1, 24}})
    {
        auto strip = stoppedStrip(numberedStrip(c.frames), frameSize);
        strip->setHoldSeconds(c.holdSeconds);
        int onLast = 0;
        // 600 is only a cap that stops the loop if frame 1 never returns.
        for (int i = 0; i < 600; ++i)
        {
            tick(*strip);
            // The tick that first lands on the last frame is counted too, matching the "216 with
            // the tick that reached it" in the first test.
            onLast += shownFrame(*strip) == c.frames - 1 ? 1 : 0;
            // The loop stops on the way back at frame 1, so only one hold is counted. With 5
            // frames the forward run starts at 2, so it cannot stop early.
            if (shownFrame(*strip) == 1)
                break;
        }
        EXPECT_EQ(onLast, c.ticksOnLastFrame) << c.frames << " frames, " << c.holdSeconds << " s";
    }
}

TEST(AnimationStrip, TooFewFramesNeitherDividesByZeroNorDrawsOutsideTheStrip)
{
    struct Case
    {
        const char* what;
        juce::Image image;
        int frameHeight;
        int shown;
    };
    // Two frames show frame 1 forever. Every other case has no frame past the cover, or no frame
    // size that can be used, so nothing may ever be drawn.
    const Case cases[] = {
        {"two frames", numberedStrip(2), frameSize, 1},
        {"a single frame", numberedStrip(1), frameSize, -1},
        {"an image shorter than a frame", juce::Image(juce::Image::ARGB, frameSize, 3, true), frameSize, -1},
        {"a frame height of 0", numberedStrip(3), 0, -1},
        {"a negative frame height", numberedStrip(3), -4, -1},
        {"no image", juce::Image(), frameSize, -1},
    };
    for (const auto& c : cases)
    {
        auto strip = stoppedStrip(c.image, c.frameHeight);
        // 300 ticks is more than the 216-tick default hold, so each case runs through its forward,
        // hold and backward paths.
        for (int i = 0; i < 300; ++i)
        {
            tick(*strip);
            ASSERT_EQ(shownFrame(*strip), c.shown) << c.what << ", tick " << i;
        }
    }
}

class AnimationStripOnScreen : public widgettest::OnScreenTest
{
};

TEST_F(AnimationStripOnScreen, ClickOpensTheAddressOncePerPress)
{
    struct Case
    {
        std::function<void(Strip&)> setUp;
        juce::StringArray opened;
    };
    // A juce::String address and a raw UTF-8 char pointer must both open unchanged. No address
    // set, or a null pointer, must open nothing.
    const Case cases[] = {
        {[](Strip& s) { s.setUrl(juce::String("https://zemvia.invalid/")); }, {"https://zemvia.invalid/"}},
        {[](Strip& s) { s.setUrl("https://zemvia.invalid/caf\xc3\xa9"); },
         {juce::String::fromUTF8("https://zemvia.invalid/caf\xc3\xa9")}},
        {[](Strip&) {}, {}},
        {[](Strip& s) { s.setUrl(static_cast<const char*>(nullptr)); }, {}},
    };
    for (const auto& c : cases)
    {
        auto strip = stoppedStrip(numberedStrip(3), frameSize);
        juce::StringArray opened;
        Zemvia::ShellLauncher launcher;
        // The launcher's openUrl is replaced by a recorder, so the test sees each opened address
        // and nothing reaches the system.
        launcher.openUrl = [&opened](const juce::URL& url)
        {
            opened.add(url.toString(false));
            return true;
        };
        strip->setLauncher(launcher);
        c.setUp(*strip);

        // One click inside the 4 x 4 bounds must add at most one entry, which is what "once per
        // press" asserts.
        widgettest::click(*strip, {1.0f, 1.0f});
        EXPECT_EQ(opened, c.opened);
    }
}

// ---------------------------------------------------------------------------------------------
// Scrambled text

// '?' in the mask stands for any capital letter.
bool matches(const juce::String& shown, const juce::String& mask)
{
    // Unequal lengths fail at once, which also keeps the index loop in range for both strings.
    if (shown.length() != mask.length())
        return false;
    for (int i = 0; i < mask.length(); ++i)
    {
        const auto c = shown[i];
        // A '?' accepts only A to Z; any other mask character must match exactly, so "ab?" matches
        // "abQ" but not "abq".
        if (mask[i] == '?' ? !(c >= 'A' && c <= 'Z') : c != mask[i])
            return false;
    }
    return true;
}

// One expected state: the 0-based index of the last tick applied, and the mask the text must match
// right after it.
struct Shown
{
    int tick;
    const char* mask;
};

// firstTick must equal the number of ticks already applied, and rows must rise.
void expectCycle(ScrambledString& text, int firstTick, std::initializer_list<Shown> table)
{
    int now = firstTick;
    for (const auto& row : table)
    {
        // Applies just enough ticks that ticks up to row.tick have run. From firstTick 0, row 0
        // applies 1 tick; after row 5, row 143 applies 138.
        tick(text, row.tick - now + 1);
        now = row.tick + 1;
        EXPECT_PRED2(matches, text.getDisplayedText(), juce::String(row.mask)) << "tick " << row.tick;
    }
}

TEST(AnimationScrambledString, ScramblesTheOldLineThenRevealsTheNewOne)
{
    const juce::StringArray lines{"abc", "hello world"};
    // "abc" is 3 bytes and "hello world" 11. Each cycle lasts 144 ticks, so the checks below start
    // at 0, 144 and 288, and 143 and 287 are the last ticks of the first two cycles.
    auto text = stopped<ScrambledString>(lines);

    // The first cycle turns the last line into the first: two scramble ticks from the right,
    // then the text is cut to three bytes and revealed from the left over ticks 3 to 5.
    expectCycle(
        *text, 0,
        {{0, "hello worl?"}, {1, "hel"}, {2, "hel"}, {3, "ael"}, {4, "abl"}, {5, "abc"}, {143, "abc"}});
    // The second turns it back: ten scramble ticks wrapping over three bytes, padding that stays
    // hidden until the reveal reaches it, and the reveal over ticks 11 to 21.
    expectCycle(*text, 144,
                {{144, "ab?"},
                 {145, "a??"},
                 {146, "???"},
                 {153, "???"},
                 {155, "h??"},
                 {157, "hel"},
                 {158, "hell"},
                 {165, "hello world"},
                 {287, "hello world"}});
    // And the first cycle comes round again.
    expectCycle(*text, 288, {{288, "hello worl?"}, {293, "abc"}});
}

TEST(AnimationScrambledString, FadesWhileScrambling)
{
    const juce::StringArray lines{"abc", "hello world"};
    auto text = stopped<ScrambledString>(lines);
    // 144 ticks end the first cycle exactly, so the next ten ticks are the scramble from 3 bytes
    // to 11.
    tick(*text, 144); // into the 3-byte to 11-byte cycle: ten scramble ticks

    float previous = 1.0f;
    for (int t = 0; t < 10; ++t)
    {
        tick(*text);
        const float alpha = text->getTextAlpha();
        EXPECT_LE(alpha, previous) << "tick " << t;
        // The formula at the end never goes below 1 − 0.556, since its power of 0.9 stays at or
        // below 1.
        EXPECT_GE(alpha, 0.444f);
        previous = alpha;
    }
    // The tenth scramble tick must match this exact value.
    EXPECT_FLOAT_EQ(previous, 1.0f - 0.556f * std::pow(0.9f, 1.618034f));
    tick(*text);
    // The eleventh tick starts the reveal, where alpha is back to exactly 1.
    EXPECT_EQ(text->getTextAlpha(), 1.0f) << "full opacity again after the scramble";
}

TEST(AnimationScrambledString, SameLettersForTheSameTickAndTheProcessRandomSequenceUntouched)
{
    const juce::StringArray lines{"first line here", "second line, longer than that"};
    std::srand(1234);
    // The first two values the seed gives, used as the reference sequence.
    const int expected[] = {std::rand(), std::rand()};

    std::srand(1234);
    // One value is drawn before the animations exist, so the next draw must be the second
    // reference value unless the animations call rand or srand in between.
    const int before = std::rand();
    auto a = stopped<ScrambledString>(lines);
    auto b = stopped<ScrambledString>(lines);
    for (int t = 0; t < 144; ++t)
    {
        tick(*a);
        tick(*b);
        // Two separate instances must show the same characters each tick, so the scrambled letters
        // depend only on the tick and the lines.
        ASSERT_EQ(a->getDisplayedText(), b->getDisplayedText()) << "tick " << t;
    }
    const int after = std::rand();

    EXPECT_EQ(before, expected[0]);
    EXPECT_EQ(after, expected[1]) << "the animation drew from the process-wide generator";
}

TEST(AnimationScrambledString, UnplayableLinesAreSkipped)
{
    // 145 bytes is one more than the 144 ticks of a cycle; the case using it expects that line to
    // be skipped.
    const juce::String tooLong = juce::String::repeatedString("x", 145);
    struct Case
    {
        const char* what;
        juce::StringArray lines;
        juce::StringArray shownAtCycleEnds;
    };
    // A line that is empty, one byte long or too long is never shown; the shown line moves between
    // the playable ones in list order. With fewer than two playable lines the text stays "" or the
    // single line.
    const Case cases[] = {
        {"an empty list", {}, {"", "", ""}},
        {"only short lines", {"", "x"}, {"", "", ""}},
        {"a single line", {"solo"}, {"solo", "solo", "solo"}},
        {"short and long lines between playable ones", {"x", "ab", "", tooLong, "cd"}, {"ab", "cd", "ab"}},
        {"a one-byte target after a long line",
         {"hello world", "z", "ok"},
         {"hello world", "ok", "hello world"}},
        // Bytes of a multi-byte letter are scrambled one at a time, yet what is shown stays text.
        {"multi-byte letters",
         {juce::String::fromUTF8("caf\xc3\xa9s"), "ok"},
         {juce::String::fromUTF8("caf\xc3\xa9s"), "ok", juce::String::fromUTF8("caf\xc3\xa9s")}},
    };
    for (const auto& c : cases)
    {
        auto text = stopped<ScrambledString>(c.lines);
        juce::StringArray shown;
        for (int cycle = 0; cycle < 3; ++cycle)
        {
            // One whole cycle, so each sample is the line a cycle ends on.
            tick(*text, 144);
            shown.add(text->getDisplayedText());
        }
        EXPECT_EQ(shown, c.shownAtCycleEnds) << c.what;
    }
}

TEST(AnimationScrambledString, TransparentUntilAColourIsSet)
{
    const juce::StringArray lines{"WWWW", "MMMM"};
    auto text = stopped<ScrambledString>(lines);
    text->setBounds(0, 0, 80, 30);
    // Ten ticks put the animation mid-cycle with glyphs on screen, so the count depends only on
    // the colour.
    tick(*text, 10);

    const auto opaquePixels = [&text] { return PaintedPixels::countDrawn(PaintedPixels::paint(*text)); };
    EXPECT_EQ(opaquePixels(), 0);
    text->setTextColour(juce::Colours::white);
    EXPECT_GT(opaquePixels(), 0);
}

// ---------------------------------------------------------------------------------------------
// Scrolling credits

TEST(AnimationScrollingString, BlockReentersFromTheBottomOnceItHasLeftAtTheTop)
{
    struct Case
    {
        int lines;
        float scale;
        int blockHeight;
    };
    // 14 lines of 16 pixels; 3 lines of 16.5 pixels make 49.5, rounded half to even: 50.
    for (const auto& c : {Case{14, 1.0f, 224}, Case{3, 1.03125f, 50}})
    {
        juce::StringArray lines;
        for (int i = 0; i < c.lines; ++i)
            lines.add("Name " + juce::String(i));
        auto credits = stopped<ScrollingString>(lines);
        credits->setBounds(0, 0, 200, 100);
        credits->setScale(c.scale);

        // The offset falls one pixel per tick, so after blockHeight ticks it is −blockHeight: 224
        // for 14 lines, 50 for 3 scaled lines. That leaves the block's bottom at the top edge.
        tick(*credits, c.blockHeight);
        EXPECT_EQ(credits->getTextOffset(), -c.blockHeight);
        tick(*credits);
        // The next tick jumps back to the component height, 100, and the one after resumes at 99.
        EXPECT_EQ(credits->getTextOffset(), 100) << "re-entry on tick " << c.blockHeight + 1;
        tick(*credits);
        EXPECT_EQ(credits->getTextOffset(), 99);
    }
}

TEST(AnimationScrollingString, DrawsNothingWithoutLinesOrBeforeItsScaleIsSet)
{
    const juce::StringArray none, some{"Name"};
    struct Case
    {
        const juce::StringArray* lines;
        bool scaleSet;
        bool drawn;
    };
    // Only lines together with a set scale may draw anything.
    for (const auto& c : {Case{&none, false, false}, Case{&none, true, false}, Case{&some, false, false},
                          Case{&some, true, true}})
    {
        auto credits = stopped<ScrollingString>(*c.lines);
        credits->setBounds(0, 0, 100, 40);
        if (c.scaleSet)
            credits->setScale(1.0f);
        EXPECT_EQ(PaintedPixels::countDrawn(PaintedPixels::paint(*credits)) > 0, c.drawn)
            << c.lines->size() << " lines, scale set " << c.scaleSet;
        // Runs the clock in each state, where an empty list or an unset scale must not break
        // ticking.
        tick(*credits, 300);
    }
}

// ---------------------------------------------------------------------------------------------
// All three

class AnimationsOnScreen : public widgettest::OnScreenTest
{
};

TEST_F(AnimationsOnScreen, OnlyAnimationOnScreenAsksToBeRepainted)
{
    const juce::StringArray lines{"abc", "hello world"};
    const std::function<std::unique_ptr<juce::Component>()> factories[] = {
        [] { return stoppedStrip(numberedStrip(5), frameSize); },
        [&lines] { return stopped<ScrambledString>(lines); },
        [&lines]
        {
            auto credits = stopped<ScrollingString>(lines);
            credits->setScale(1.0f);
            return credits;
        },
    };
    for (const auto& factory : factories)
    {
        auto animation = factory();
        // Each factory's component must also be a juce::Timer; otherwise the reference
        // dynamic_cast throws std::bad_cast.
        auto& timer = dynamic_cast<juce::Timer&>(*animation);
        juce::Component window;
        window.setBounds(0, 0, 120, 60);
        animation->setBounds(0, 0, 100, 40);
        window.addAndMakeVisible(*animation);
        auto& repaints = widgettest::RepaintCounter::attach(*animation);

        // Visible itself, but in a window that is not on screen.
        repaints.count = 0;
        // The animation is visible inside its parent, but the parent is not on the desktop, so no
        // repaint may be asked for.
        tick(timer, 20);
        EXPECT_EQ(repaints.count, 0) << typeid(*animation).name();

        window.addToDesktop(0);
        window.setVisible(true);
        repaints.count = 0;
        // 150 ticks cover more than one 144-tick text cycle, so the text animations change at
        // least once.
        tick(timer, 150); // a whole cycle of the text, which changes only at its steps
        EXPECT_GT(repaints.count, 0) << typeid(*animation).name();
        // Taken off the desktop before the window is destroyed at the end of the loop body.
        window.removeFromDesktop();
    }
}

TEST(Animations, EachRunsOnItsOwnClockUntilItIsDestroyed)
{
    const juce::StringArray lines{"abc", "hello world"};
    struct Case
    {
        std::function<std::unique_ptr<juce::Component>()> make;
        int intervalMs;
    };
    // Integer intervals: 1000 / 24 is 41 ms for the strip and the scrambled text, 1000 / 12 is 83
    // ms for the credits.
    const Case cases[] = {
        {[] { return std::make_unique<Strip>(numberedStrip(5), frameSize); }, 1000 / 24},
        {[&lines] { return std::make_unique<ScrambledString>(lines); }, 1000 / 24},
        {[&lines] { return std::make_unique<ScrollingString>(lines); }, 1000 / 12},
    };
    for (const auto& c : cases)
    {
        auto animation = c.make();
        auto& timer = dynamic_cast<juce::Timer&>(*animation);
        EXPECT_TRUE(timer.isTimerRunning());
        EXPECT_EQ(timer.getTimerInterval(), c.intervalMs);
        // Real timer events fire while messages are pumped; pumping again after reset checks that
        // no callback reaches the destroyed object.
        widgettest::pumpMessages(100);
        animation.reset();
        widgettest::pumpMessages(100);
    }
}

TEST(Animations, ClockRunsOnWhileHidden)
{
    auto strip = stoppedStrip(numberedStrip(5), frameSize);
    strip->setVisible(false);
    tick(*strip, 2);
    // Starting on frame 1, two ticks reach frame 3 even though the component is hidden.
    EXPECT_EQ(shownFrame(*strip), 3);
}
} // namespace
