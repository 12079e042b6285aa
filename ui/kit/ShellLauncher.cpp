#include "ui/kit/ShellLauncher.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace Zemvia
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
// The desktop's opener, then the browsers the framework also tries. The target is the script's
// own argument, so the shell never reads its characters (quotes, spaces, "$" in a file name).
constexpr const char* openerScript =
    "for opener in xdg-open /etc/alternatives/x-www-browser firefox mozilla google-chrome "
    "chromium-browser opera konqueror; do \"$opener\" \"$1\" 2>/dev/null && exit 0; done; exit 1";

// Starts the opener in a grandchild that nobody waits for. The child in between leaves at once
// and is reaped here (no longer than a fork takes), so the opener belongs to the system's init
// process, which reaps it when it ends: no finished opener stays behind as a zombie of ours.
bool launchDetached(const juce::String& target)
{
    const std::string argument = target.toStdString();
    const char* const argv[] = {"/bin/sh", "-c", openerScript, "sh", argument.c_str(), nullptr};

    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        const pid_t opener = ::fork();
        if (opener == 0)
        {
            ::setsid();
            ::execv(argv[0], const_cast<char* const*>(argv));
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
