#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The console output of Google Benchmark, plus a closing table that sets the rotary module and
// our hosted bundles against the Calf Rotary Speaker: nanoseconds per stereo sample, time per
// second of stereo audio at 48 kHz, and the ratios (the target is at most a quarter of Calf's
// time). Further closing sections, measured outside Google Benchmark, print after it.
class ComparisonReporter : public benchmark::ConsoleReporter
{
public:
    static constexpr double targetRatio = 0.25;

    // Colours only on a terminal, so logs stay plain text.
    ComparisonReporter();

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // Printed after the comparison table, in the order added.
    void addClosingSection(std::function<void()> print);

private:
    void printComparison() const;

    std::map<std::string, double> secondsPerSample_;
    std::vector<std::function<void()>> closingSections_;
};
