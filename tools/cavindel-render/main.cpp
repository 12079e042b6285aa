// cavindel-render: renders an audio file through the rotary effect from the command line.
#include "ProgressBar.h"
#include "RenderOptionParser.h"
#include "RenderReport.h"
#include "Renderer.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <signal.h>

namespace
{
Renderer* activeRenderer = nullptr;

extern "C" void onStop(int)
{
    // Only an atomic store: the render loop notices it, stops and removes its temporary file.
    if (activeRenderer != nullptr)
        activeRenderer->requestCancel();
}

constexpr int stoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Until the render starts, a stopping signal ends the program at once, as it ends any other:
// nothing has been written, and a wait that never returns must not outlast it. From the start of
// the render on, it stops the render, which then removes its unfinished file (a closed terminal
// too). A signal the program was started to ignore (as by nohup) stays ignored.
void catchStoppingSignals(Renderer& renderer)
{
    activeRenderer = &renderer;
    for (const int signal : stoppingSignals)
    {
        struct sigaction action
        {
        };
        if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue;
        action.sa_handler = onStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(signal, &action, nullptr);
    }
}

void releaseStoppingSignals()
{
    for (const int signal : stoppingSignals)
    {
        struct sigaction action
        {
        };
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == onStop)
            std::signal(signal, SIG_DFL);
    }
    activeRenderer = nullptr;
}

constexpr int exitRenderFailed = 1;
constexpr int exitUsage = 2;

// Prints the outcome's warnings and error; the exit status it calls for.
int report(const Renderer::Outcome& outcome)
{
    for (const auto& warning : outcome.warnings)
        std::fprintf(stderr, "cavindel-render: warning: %s\n", warning.toRawUTF8());
    if (outcome.ok())
        return 0;
    std::fprintf(stderr, "cavindel-render: %s\n", outcome.error.toRawUTF8());
    return outcome.commandLineUnusable ? exitUsage : exitRenderFailed;
}
} // namespace

int main(int argc, char* argv[])
{
    // Under a limit on file sizes (ulimit -f) a write past it then fails and is reported like a
    // full disk, and the unfinished file is removed, instead of the program being killed.
    std::signal(SIGXFSZ, SIG_IGN);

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
        juce::String list;
        const int status = report(renderer.describeParameters(options, list));
        std::fputs(list.toRawUTF8(), stdout);
        return status;
    }

    ProgressBar bar(stdout, !options.quiet && ProgressBar::streamIsTerminal(stdout));
    const auto outcome = renderer.render(
        options, [&bar](double done) { bar.update(done); }, [&renderer] { catchStoppingSignals(renderer); });
    bar.finish();
    releaseStoppingSignals();

    const int status = report(outcome);
    if (status == 0 && !options.quiet)
        std::fputs(RenderReport::summary(options, outcome).toRawUTF8(), stdout);
    return status;
}
