/*
 * Times the costly blocks of the processor through a single rig. measure labels six rows, then
 * runs three passes in a fixed order: first block after prepare, fades, program switch. Each trial
 * adds the special block to a row's special samples and ordinary blocks from the same trial to its
 * ordinary samples. The program-switch pass rewrites program 1 and returns the processor to
 * program 0. print reports the medians, the 99th percentiles and their ratio.
 */
#include "WorstBlockBench.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Blocks played between trials, not timed: enough for the caches and the branch predictors to
// see ordinary blocks again.
constexpr int settlingBlocks = 8;
// Far more blocks than any fade lasts: a module that never finishes its fade ends the trial.
constexpr int fadeGuard = 100000;

// Returns the largest of the first count values, with count clamped to the vector's size; for
// example {3, 9, 4} with count 2 gives 9. An empty vector or a count of 0 gives 0.0.
double slowestOfFirst(const std::vector<double>& seconds, std::size_t count)
{
    count = std::min(count, seconds.size());
    return count > 0
               ? *std::max_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(count))
               : 0.0;
}
} // namespace

WorstBlockBench::WorstBlockBench()
    : rig_(sampleRate, blockSize)
{
}

void WorstBlockBench::measure()
{
    // assign replaces all rows with empty ones, so a second call to measure starts from no
    // samples.
    rows_.assign(numRows, {});
    row(firstBlock).label = "first block after prepareToPlay";
    row(fadeBlock).label = "fade block, any (both fades)";
    row(fadeOutSlowest).label = "fade-out, its slowest block";
    row(fadeOutLast).label = "fade-out, its last block (clears)";
    row(fadeInSlowest).label = "fade-in, its slowest block";
    row(afterProgramSwitch).label = "block after a program switch";

    measureFirstBlockAfterPrepare();
    measureFades();
    measureProgramSwitch();
}

double WorstBlockBench::timeOrdinaryBlock()
{
    rig_.play(settlingBlocks);
    return rig_.timeBlock();
}

void WorstBlockBench::measureFirstBlockAfterPrepare()
{
    auto& first = row(firstBlock);
    for (int trial = 0; trial < trials; ++trial)
    {
        first.ordinary.add(timeOrdinaryBlock());
        // The ordinary block is timed before prepareAgain, so both samples of a trial come from
        // the same moment.
        rig_.prepareAgain();
        first.special.add(rig_.timeBlock());
    }
}

std::vector<double> WorstBlockBench::timeFade(bool on)
{
    const auto target = on ? Cavindel::BypassState::On : Cavindel::BypassState::Off;
    std::vector<double> seconds;
    seconds.reserve(1024);
    rig_.deliver(kOnBypass, on ? 1.0f : 0.0f);
    // do-while times at least one block, so fadeOut.back() below always has an element. The loop
    // ends when the bypass state reaches the target, or after fadeGuard blocks.
    do
        seconds.push_back(rig_.timeBlock());
    while (rig_.bypassState() != target && seconds.size() < fadeGuard);
    return seconds;
}

void WorstBlockBench::measureFades()
{
    for (int trial = 0; trial < trials; ++trial)
    {
        rig_.play(settlingBlocks);
        const auto fadeOut = timeFade(false);
        rig_.play(settlingBlocks);
        const auto fadeIn = timeFade(true);

        // The slowest of a fade against the slowest of as many ordinary blocks: the slowest of
        // many blocks is slower than a typical one even when nothing special happens in any.
        rig_.play(settlingBlocks);
        // As many ordinary blocks as the longer fade. Each fade is compared with the slowest of
        // the first as many of them as the fade has blocks: a 40-block fade-out and a 25-block
        // fade-in give 40 ordinary blocks, and the fade-in uses the first 25.
        std::vector<double> ordinary(std::max(fadeOut.size(), fadeIn.size()));
        for (auto& seconds : ordinary)
            seconds = rig_.timeBlock();

        row(fadeOutSlowest).special.add(slowestOfFirst(fadeOut, fadeOut.size()));
        row(fadeOutSlowest).ordinary.add(slowestOfFirst(ordinary, fadeOut.size()));
        row(fadeInSlowest).special.add(slowestOfFirst(fadeIn, fadeIn.size()));
        row(fadeInSlowest).ordinary.add(slowestOfFirst(ordinary, fadeIn.size()));
        row(fadeOutLast).special.add(fadeOut.back());
        // Every block of both fades goes into the fade row, while its ordinary samples get the
        // longer fade's count, so the two sides hold different numbers of samples.
        for (const auto* fade : {&fadeOut, &fadeIn})
            for (const double seconds : *fade)
                row(fadeBlock).special.add(seconds);
        for (const double seconds : ordinary)
        {
            row(fadeOutLast).ordinary.add(seconds);
            row(fadeBlock).ordinary.add(seconds);
        }
    }
}

void WorstBlockBench::setUpSecondProgram()
{
    // Program 1 differs from program 0 (the defaults) in every parameter but the on switch, so
    // that a switch between them changes everything the module does while it stays on.
    struct Value
    {
        int index;
        float value;
    };
    constexpr Value values[] = {{kReverseOn, 1.0f},
                                {kRate, 0.3f},
                                {kRateSync, 8.0f / 18.0f},
                                {kDepth, 0.4f},
                                {kDistance, 0.3f},
                                {kIntensity, 0.6f},
                                {kCrossoverShiftOn, 1.0f},
                                {kCrossoverFreq, 0.6f},
                                {kMix, 0.8f},
                                {kDryLevel, 0.6f},
                                {kWidth, 0.9f},
                                {kStereoOn, 1.0f},
                                {kSyncOn, 1.0f}};
    auto& processor = rig_.processor();
    for (const auto& v : values)
        processor.setSlotValue(1, processor.getActiveChannel(1), v.index, v.value);
}

void WorstBlockBench::measureProgramSwitch()
{
    setUpSecondProgram();
    auto& after = row(afterProgramSwitch);
    auto& processor = rig_.processor();
    bool switched = true;
    for (int trial = 0; trial < trials; ++trial)
    {
        after.ordinary.add(timeOrdinaryBlock());
        // Even trials switch to program 1 and odd ones to program 0, so the programs alternate
        // from trial to trial.
        const int program = trial % 2 == 0 ? 1 : 0;
        processor.setCurrentProgram(program);
        after.special.add(rig_.timeBlock());
        // Program 1 sets kStereoOn to 1.0, and program 0 does not change it, so its value shows
        // which program's parameters are in place.
        const bool secondProgramPlays = processor.getParameters()[kStereoOn]->getValue() >= 0.5f;
        // switched stays true only if every trial's check matched the program it selected.
        switched = switched && secondProgramPlays == (program == 1);
    }
    // Leaves the processor on program 0 whatever the last trial selected.
    processor.setCurrentProgram(0);
    if (!switched)
        std::fprintf(stderr, "note: a program switch left the parameters as they were; the figure after a "
                             "program switch measures no switch\n");
}

void WorstBlockBench::print() const
{
    std::printf("\nWorst blocks through processBlock, stereo at %.0f Hz, block %d, %d trials each:\n",
                sampleRate, blockSize, trials);
    std::printf("  %-36s %10s %10s %12s %12s %8s %10s\n", "", "median us", "p99 us", "ordinary us",
                "ordinary p99", "ratio", "goal met");
    for (const auto& row : rows_)
    {
        const double special = row.special.median();
        const double ordinary = row.ordinary.median();
        // A zero ordinary median gives a ratio of 0.0 instead of a division by zero.
        const double ratio = ordinary > 0.0 ? special / ordinary : 0.0;
        // Samples are in seconds; the factor 1.0e6 prints them in microseconds.
        std::printf("  %-36s %10.2f %10.2f %12.2f %12.2f %8.3f %10s\n", row.label, special * 1.0e6,
                    row.special.quantile(0.99) * 1.0e6, ordinary * 1.0e6, row.ordinary.quantile(0.99) * 1.0e6,
                    ratio, ratio <= goalRatio ? "yes" : "no");
    }
    std::printf("  (ordinary: the same measure over ordinary blocks timed in the same trials; the slowest\n"
                "   of a fade is set against the slowest of as many ordinary blocks. Goal: ratio at most "
                "%.2f)\n",
                goalRatio);
}
