#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// The console output of Google Benchmark, plus a closing table that sets the rotary module and
// our hosted bundles against the Calf Rotary Speaker: nanoseconds per stereo sample, time per
// second of stereo audio at 48 kHz, and the ratios (the target is at most half of Calf's time).
class ComparisonReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal, so logs stay plain text.
    ComparisonReporter();

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::map<std::string, double> secondsPerSample_;
};
