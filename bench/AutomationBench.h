#pragma once

#include "TimeSamples.h"

#include <vector>

// What automation costs: blocks through the processor's processBlock with every parameter given a
// new value before every block (delivered on the audio thread as a host delivers automation, and
// timed with the block), against blocks without any change, at 48 kHz block 512 and at 192 kHz
// block 64. Runs of both kinds alternate so that whatever else the machine does hits both alike;
// the figures are the median block times per sample and their ratio. A figure, never a failure.
class AutomationBench
{
public:
    void measure();
    void print() const;

private:
    struct Setting
    {
        double sampleRate;
        int blockSize;
    };

    struct Row
    {
        Setting setting;
        bool switchesOnOff; // the on switch among the parameters that change
        TimeSamples still;
        TimeSamples automated;
        TimeSamples handOver; // the automated blocks' delivery of the values alone
    };

    static constexpr Setting settings[] = {{48000.0, 512}, {192000.0, 64}};

    static void measureRow(Row& row);
    // The value parameter index gets before block: a different one every block.
    static float automationValue(int index, int block);

    std::vector<Row> rows_;
};
