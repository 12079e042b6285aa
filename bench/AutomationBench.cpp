#include "AutomationBench.h"

#include "ProcessorRig.h"

#include <chrono>
#include <cstdio>

namespace
{
// Seconds of audio: the untimed stretch after the changes stop, longer than any of the module's
// glides, so the still blocks start from a module at rest; then each timed run.
constexpr double settlingSeconds = 0.1;
constexpr double runSeconds = 0.05;
// Rounds of still and automated runs, per setting.
constexpr int rounds = 40;

constexpr auto defaults = HostParameterTable::normalisedDefaults();

int blocksFor(double seconds, double sampleRate, int blockSize)
{
    return juce::jmax(1, static_cast<int>(seconds * sampleRate) / blockSize);
}
} // namespace

float AutomationBench::automationValue(int index, int block)
{
    // Switches flip, the division moves through four entries, the other values through four
    // positions; each parameter starts at a different point of its cycle.
    const auto& facts = HostParameterTable::at(index);
    const int step = (block + index) % 4;
    switch (facts.kind)
    {
        case ParameterKind::onOff:
            return static_cast<float>(step % 2);
        case ParameterKind::choice:
            return static_cast<float>(2 + step) / static_cast<float>(facts.numChoices - 1);
        case ParameterKind::number:
            break;
    }
    return 0.2f + 0.2f * static_cast<float>(step);
}

void AutomationBench::measureRow(Row& row)
{
    const auto [sampleRate, blockSize] = row.setting;
    ProcessorRig rig(sampleRate, blockSize);
    const int settling = blocksFor(settlingSeconds, sampleRate, blockSize);
    const int run = blocksFor(runSeconds, sampleRate, blockSize);
    // Reserved now: no sample is stored into a growing vector while a block is being timed.
    for (auto* samples : {&row.still, &row.automated, &row.handOver})
        samples->reserve(static_cast<std::size_t>(rounds * run));

    for (int round = 0; round < rounds; ++round)
    {
        rig.play(settling);
        for (int block = 0; block < run; ++block)
            row.still.add(rig.timeBlock());

        for (int block = 0; block < run; ++block)
            row.automated.add(rig.timeBlock(
                [&]
                {
                    const auto start = std::chrono::steady_clock::now();
                    for (int index = 0; index < HostParameterTable::size; ++index)
                        if (row.switchesOnOff || index != kOnBypass)
                            rig.deliver(index, automationValue(index, block));
                    row.handOver.add(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                }));

        // Back to the defaults, which the still blocks play.
        for (int index = 0; index < HostParameterTable::size; ++index)
            rig.deliver(index, defaults[static_cast<size_t>(index)]);
    }
}

void AutomationBench::measure()
{
    rows_.clear();
    for (const auto& setting : settings)
        for (const bool switchesOnOff : {true, false})
            rows_.push_back({setting, switchesOnOff, {}, {}, {}});
    for (auto& row : rows_)
        measureRow(row);
}

void AutomationBench::print() const
{
    std::printf("\nParameter automation through processBlock, stereo: every parameter changed before every "
                "block, against no change:\n");
    std::printf("  %-38s %16s %20s %8s %22s\n", "", "still ns/sample", "automated ns/sample", "ratio",
                "of which handing over");
    for (const auto& row : rows_)
    {
        char label[64];
        std::snprintf(label, sizeof label, "%.0f Hz, block %d%s", row.setting.sampleRate,
                      row.setting.blockSize, row.switchesOnOff ? "" : ", all but on/off");
        const double perSample = 1.0e9 / row.setting.blockSize;
        const double still = row.still.median() * perSample;
        const double automated = row.automated.median() * perSample;
        std::printf("  %-38s %16.2f %20.2f %8.3f %22.2f\n", label, still, automated,
                    still > 0.0 ? automated / still : 0.0, row.handOver.median() * perSample);
    }
    std::printf(
        "  (medians of single blocks. An automated block's time includes handing the new values over\n"
        "   as a host does, through each parameter and its listeners. With on/off among them the\n"
        "   module is switched every block, so it keeps fading.)\n");
}
