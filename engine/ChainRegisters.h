#pragma once

#include "AllpassStage.h"
#include "BandLanes.h"
#include "BiquadFilter.h"
#include "OnePole.h"

#include <array>
#include <cstddef>

// The memories of the chain's recursive stages, held in local variables (registers) for a whole
// block: in the building blocks they would be reloaded after every store into a delay line.
template <typename Channels>
struct ChainRegisters
{
    using L = BandLanes<Channels>;
    using Bands = typename L::Bands;

    Channels inputMemory;
    Channels inputGain;
    Channels inputFeedback;
    std::array<Bands, 5> crossover;        // low-pass (lower half), high-pass (upper half)
    std::array<Bands, 4> crossoverHistory; // y1, y2, x1, x2
    // Stage k of the low band with stage k of the high band. Each stage's last input is the last
    // output of the stage before it, so the first stage's input and the four outputs are all the
    // memory there is: two fewer registers to spill in the per-sample loop.
    Bands allpassInput;
    std::array<Bands, 4> allpassOutput;
    Channels outputMemory;
    Channels outputGain;
    Channels outputFeedback;

    forcedinline ChainRegisters(OnePole& inputDc, BiquadFilter& lowpass, BiquadFilter& highpass,
                                std::array<AllpassStage, 8>& allpass, OnePole& outputDc) noexcept
        : inputMemory(L::fromPair(inputDc.memoryLanes()))
        , inputGain(L::fromPair(inputDc.inputGainLanes()))
        , inputFeedback(L::fromPair(inputDc.feedbackLanes()))
        , outputMemory(L::fromPair(outputDc.memoryLanes()))
        , outputGain(L::fromPair(outputDc.inputGainLanes()))
        , outputFeedback(L::fromPair(outputDc.feedbackLanes()))
    {
        for (size_t k = 0; k < crossover.size(); ++k)
            crossover[k] = L::join(L::fromPair(lowpass.coefficientLanes()[k]),
                                   L::fromPair(highpass.coefficientLanes()[k]));
        for (size_t k = 0; k < crossoverHistory.size(); ++k)
            crossoverHistory[k] =
                L::join(L::fromPair(lowpass.historyLanes()[k]), L::fromPair(highpass.historyLanes()[k]));
        allpassInput =
            L::join(L::fromPair(allpass[0].previousInput_), L::fromPair(allpass[4].previousInput_));
        for (size_t k = 0; k < 4; ++k)
            allpassOutput[k] =
                L::join(L::fromPair(allpass[k].previousOutput_), L::fromPair(allpass[4 + k].previousOutput_));
    }

    forcedinline void giveBack(OnePole& inputDc, BiquadFilter& lowpass, BiquadFilter& highpass,
                               std::array<AllpassStage, 8>& allpass, OnePole& outputDc) const noexcept
    {
        L::toPair(inputDc.memoryLanes(), inputMemory);
        L::toPair(outputDc.memoryLanes(), outputMemory);
        for (size_t k = 0; k < crossoverHistory.size(); ++k)
        {
            L::toPair(lowpass.historyLanes()[k], L::low(crossoverHistory[k]));
            L::toPair(highpass.historyLanes()[k], L::high(crossoverHistory[k]));
        }
        for (size_t k = 0; k < 4; ++k)
        {
            const Bands input = k == 0 ? allpassInput : allpassOutput[k - 1];
            L::toPair(allpass[k].previousInput_, L::low(input));
            L::toPair(allpass[4 + k].previousInput_, L::high(input));
            L::toPair(allpass[k].previousOutput_, L::low(allpassOutput[k]));
            L::toPair(allpass[4 + k].previousOutput_, L::high(allpassOutput[k]));
        }
    }

    // The DC blocker: input minus its one-pole low-pass.
    static forcedinline Channels blockDc(Channels x, Channels& memory, Channels gain,
                                         Channels feedback) noexcept
    {
        const Channels y = gain * x - feedback * memory;
        memory = y;
        return x - y;
    }

    // Both crossover filters at once (Direct Form I).
    forcedinline Bands splitBands(Channels x) noexcept
    {
        return BiquadFilter::directFormStep(crossover, crossoverHistory, L::bothBands(x));
    }

    // The four first-order all-passes y = c·x − x[n−1] + c·y[n−1] in a row, on both bands.
    forcedinline Bands allpassChain(Bands x, const std::array<Bands, 4>& c) noexcept
    {
        Bands previousInput = allpassInput;
        allpassInput = x;
        for (size_t k = 0; k < 4; ++k)
        {
            const Bands y = (c[k] * x - previousInput) + c[k] * allpassOutput[k];
            previousInput = allpassOutput[k];
            allpassOutput[k] = y;
            x = y;
        }
        return x;
    }
};
