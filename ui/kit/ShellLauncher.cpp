#include "ui/kit/ShellLauncher.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#endif

namespace Zemvia
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
// The desktop's opener, then the browsers the framework also tries, looked up on PATH
// (Debian's x-www-browser is the system's choice of browser).
constexpr const char* openerNames[] = {"xdg-open",      "x-www-browser",    "firefox", "mozilla",
                                       "google-chrome", "chromium-browser", "opera",   "konqueror"};

// Each opener in turn until one succeeds. The target is the script's own argument, so the shell
// never reads its characters (quotes, spaces, "$" in a file name).
constexpr const char* openerScript =
    "target=$1; shift; for opener; do \"$opener\" \"$target\" 2>/dev/null && exit 0; done; exit 1";

// The openers that this system has, as full paths: the programs on PATH that may be run.
std::vector<std::string> installedOpeners()
{
    // Without a PATH, where a shell would look.
    const auto path = juce::SystemStats::getEnvironmentVariable("PATH", "/usr/local/bin:/usr/bin:/bin");
    const auto folders = juce::StringArray::fromTokens(path, ":", {});
    std::vector<std::string> found;
    for (const auto* name : openerNames)
        for (const auto& folder : folders)
        {
            if (!juce::File::isAbsolutePath(folder))
                continue;
            const auto program = juce::File(folder).getChildFile(name).getFullPathName().toStdString();
            if (::access(program.c_str(), X_OK) == 0 && juce::File(program).existsAsFile())
            {
                found.push_back(program);
                break;
            }
        }
    return found;
}

// Starts the openers in a grandchild that nobody waits for. The child in between leaves at once
// and is reaped here (no longer than a fork takes), so the opener belongs to the system's init
// process, which reaps it when it ends: no finished opener stays behind as a zombie of ours.
// Without any opener on this system nothing is started, and the caller hears of it.
bool launchDetached(const juce::String& target)
{
    const auto openers = installedOpeners();
    if (openers.empty())
        return false;

    // Made before the fork: the child only runs what is ready.
    std::vector<std::string> arguments{"/bin/sh", "-c", openerScript, "sh", target.toStdString()};
    arguments.insert(arguments.end(), openers.begin(), openers.end());
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        const pid_t opener = ::fork();
        if (opener == 0)
        {
            ::setsid();
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(opener > 0 ? 0 : 1);
    }

    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif
} // namespace

bool ShellLauncher::openInDefaultBrowser(const juce::URL& address)
{
#if JUCE_LINUX || JUCE_BSD
    auto text = address.toString(true);
    if (text.containsChar('@') && !text.containsChar(':'))
        text = "mailto:" + text;
    return launchDetached(text);
#else
    return address.launchInDefaultBrowser();
#endif
}

bool ShellLauncher::openWithSystem(const juce::File& file)
{
#if JUCE_LINUX || JUCE_BSD
    return file.exists() && launchDetached(file.getFullPathName());
#else
    return file.startAsProcess();
#endif
}
} // namespace Zemvia
