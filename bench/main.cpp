// Benchmarks of the rotary module and of the built plug-ins beside the Calf Rotary Speaker.
// Not a test: it prints figures and never fails on them.
#include "ComparisonReporter.h"
#include "HostedPluginBench.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    // The plug-in hosting classes expect the framework's message manager on this thread.
    const juce::ScopedJuceInitialiser_GUI framework;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    HostedPluginBench hosted;
    hosted.registerBenchmarks();

    ComparisonReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
