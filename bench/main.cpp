// Benchmarks of the rotary module and of the built plug-ins beside the Calf Rotary Speaker, with
// closing figures on memory per instance, the worst blocks and the cost of automation.
// Not a test: it prints figures and never fails on them.
#include "AutomationBench.h"
#include "ComparisonReporter.h"
#include "HostedPluginBench.h"
#include "InstanceMemory.h"
#include "ScratchHome.h"
#include "WorstBlockBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // Before anything else, the framework included: the processor and the plug-ins loaded below
    // look for (and may create) settings and preset folders under the home folder. They get a
    // scratch home of their own, removed when main returns, so the user's files stay untouched.
    const ScratchHome home;
    if (!home.isValid())
        return 1;

    // The plug-in hosting classes expect the framework's message manager on this thread.
    const juce::ScopedJuceInitialiser_GUI framework;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The closing figures run whatever the filter, so that they always print beside the
    // comparison. They are measured first: the heap count must see no other plug-in's threads.
    std::fprintf(stderr, "measuring memory per instance, worst blocks and automation...\n");
    InstanceMemory memory;
    memory.measure();
    WorstBlockBench worstBlocks;
    worstBlocks.measure();
    AutomationBench automation;
    automation.measure();

    HostedPluginBench hosted;
    hosted.registerBenchmarks();

    ComparisonReporter reporter;
    reporter.addClosingSection([&] { memory.print(); });
    reporter.addClosingSection([&] { worstBlocks.print(); });
    reporter.addClosingSection([&] { automation.print(); });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
