#pragma once

#include "ProcessorRig.h"
#include "TimeSamples.h"

#include <vector>

// The blocks that cost more than an ordinary one, played through the processor's processBlock as
// a host plays it, at the smallest budget a host is likely to give (192 kHz, 64 samples):
//   the first block after prepareToPlay,
//   the blocks of the on/off crossfade (the fade-out's last block clears the module's state),
//   the block right after a program switch.
// Each trial times its special block with steady_clock and, right before it, ordinary blocks
// measured the same way, so that whatever else the machine does hits both alike. The figures are
// the medians over all trials and their ratio; the goal is a ratio of at most 1.10. A figure,
// never a failure.
class WorstBlockBench
{
public:
    static constexpr double sampleRate = 192000.0;
    static constexpr int blockSize = 64;
    static constexpr int trials = 1000;
    static constexpr double goalRatio = 1.10;

    WorstBlockBench();

    void measure();
    void print() const;

private:
    // One kind of special block, with its ordinary counterpart.
    struct Row
    {
        const char* label;
        TimeSamples special;
        TimeSamples ordinary;
    };

    enum RowIndex
    {
        firstBlock,
        fadeBlock,
        fadeOutSlowest,
        fadeOutLast,
        fadeInSlowest,
        afterProgramSwitch,
        numRows
    };

    Row& row(RowIndex index) { return rows_[static_cast<size_t>(index)]; }
    void measureFirstBlockAfterPrepare();
    void measureFades();
    void measureProgramSwitch();

    // Switches the module on or off, then times every block until the fade has ended.
    std::vector<double> timeFade(bool on);
    // Lets whatever the last change started settle, then times one ordinary block.
    double timeOrdinaryBlock();
    void setUpSecondProgram();

    ProcessorRig rig_;
    std::vector<Row> rows_;
};
