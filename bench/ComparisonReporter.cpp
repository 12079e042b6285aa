/*
 * Each benchmark's seconds-per-sample counter is collected as its runs are reported, and after
 * Google Benchmark's own console output a table sets the module kernel and the hosted bundles
 * against the third-party plug-in, followed by any closing sections added. The table reads only
 * what ReportRuns stored, so a benchmark that never reported the counter shows as "not measured".
 */
#include "ComparisonReporter.h"

#include "HostedPluginBench.h"

#include <cstdio>
#include <unistd.h>

// isatty on stdout's descriptor picks the coloured tabular format for a terminal and the plain one
// otherwise.
ComparisonReporter::ComparisonReporter()
    : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular)
{
}

void ComparisonReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const auto& run : runs)
    {
        // Failed runs and aggregate rows such as means or medians under repetitions are skipped;
        // among iteration runs, a later run of the same name overwrites the earlier figure.
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        const auto counter = run.counters.find("s_per_sample");
        if (counter != run.counters.end())
            secondsPerSample_[run.benchmark_name()] = counter->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
}

void ComparisonReporter::addClosingSection(std::function<void()> print)
{
    closingSections_.push_back(std::move(print));
}

void ComparisonReporter::Finalize()
{
    // The base class finishes first, so the comparison table follows its output.
    ConsoleReporter::Finalize();
    printComparison();
    for (const auto& print : closingSections_)
        print();
    std::fflush(stdout);
}

void ComparisonReporter::printComparison() const
{
    const auto find = [this](const std::string& name)
    {
        const auto it = secondsPerSample_.find(name);
        // A name missing from the map gives 0.0, which the table prints as not measured.
        return it != secondsPerSample_.end() ? it->second : 0.0;
    };
    const double calf = find(std::string("Hosted/") + HostedPluginBench::calfName);
    const struct
    {
        const char* label;
        double seconds;
    } rows[] = {
        {"Cavindel module (stereo kernel)", find("BM_CavindelStereo48k")},
        {HostedPluginBench::oursLv2Name, find(std::string("Hosted/") + HostedPluginBench::oursLv2Name)},
        {HostedPluginBench::oursVst3Name, find(std::string("Hosted/") + HostedPluginBench::oursVst3Name)},
        {HostedPluginBench::calfName, calf},
    };

    std::printf("\nStereo at %.0f Hz, block %d, same input for all:\n", HostedPluginBench::sampleRate,
                HostedPluginBench::blockSize);
    std::printf("  %-34s %14s %22s %12s\n", "", "ns per sample", "ms per second of audio", "ratio/Calf");
    for (const auto& row : rows)
    {
        if (row.seconds <= 0.0)
        {
            std::printf("  %-34s %14s\n", row.label, "not measured");
            continue;
        }
        char ratio[32] = "-";
        // The third-party row itself, and any row with exactly its figure, keeps "-"; for example
        // 2.0e-9 s against 8.0e-9 s prints 0.250.
        if (calf > 0.0 && row.seconds != calf)
            std::snprintf(ratio, sizeof ratio, "%.3f", row.seconds / calf);
        // Seconds per sample times 1e9 gives nanoseconds; times the sample rate and 1e3 it gives
        // milliseconds per second of audio, so 2.0e-9 s becomes 2.00 ns and 0.096 ms.
        std::printf("  %-34s %14.2f %22.3f %12s\n", row.label, row.seconds * 1.0e9,
                    row.seconds * HostedPluginBench::sampleRate * 1.0e3, ratio);
    }
    std::printf("  (target: our figures at most %.2f of Calf's)\n", targetRatio);
}
