// cavindel-render: renders an audio file through the rotary effect from the command line.
#include "ProgressBar.h"
#include "RenderOptionParser.h"
#include "RenderReport.h"
#include "Renderer.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{
Renderer* activeRenderer = nullptr;

extern "C" void onInterrupt(int)
{
    // Only an atomic store: the render loop notices it, stops and removes its temporary file.
    if (activeRenderer != nullptr)
        activeRenderer->requestCancel();
}

constexpr int stoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

constexpr int exitRenderFailed = 1;
constexpr int exitUsage = 2;
} // namespace

int main(int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        // Copied byte for byte, with the length given: a file name may hold bytes that are not
        // valid UTF-8, which the framework miscounts when it measures the text itself.
        args.add(juce::String::fromUTF8(argv[i], static_cast<int>(std::strlen(argv[i]))));

    const auto parsed = RenderOptionParser::parse(args);
    if (!parsed.ok())
    {
        std::fprintf(stderr, "cavindel-render: %s\n", parsed.error.toRawUTF8());
        return exitUsage;
    }
    const auto& options = parsed.options;
    if (options.showHelp)
    {
        std::fputs(RenderOptionParser::usage().toRawUTF8(), stdout);
        return 0;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    Renderer renderer;

    if (options.listParameters)
    {
        std::fputs(renderer.describeParameters().toRawUTF8(), stdout);
        return 0;
    }

    activeRenderer = &renderer;
    // A closed terminal ends the render as Ctrl-C does: cleanly, with no file left behind.
    for (const int signal : stoppingSignals)
        std::signal(signal, onInterrupt);

    ProgressBar bar(stdout, !options.quiet && ProgressBar::streamIsTerminal(stdout));
    const auto outcome = renderer.render(options, [&bar](double done) { bar.update(done); });
    bar.finish();

    for (const int signal : stoppingSignals)
        std::signal(signal, SIG_DFL);
    activeRenderer = nullptr;

    for (const auto& warning : outcome.warnings)
        std::fprintf(stderr, "cavindel-render: warning: %s\n", warning.toRawUTF8());

    if (!outcome.ok())
    {
        std::fprintf(stderr, "cavindel-render: %s\n", outcome.error.toRawUTF8());
        return outcome.commandLineUnusable ? exitUsage : exitRenderFailed;
    }

    if (!options.quiet)
        std::fputs(RenderReport::summary(options, outcome).toRawUTF8(), stdout);
    return 0;
}
