#include "TestHome.h"
#include "UniqueFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Filled before main and before any dynamic initialiser of ordinary priority, so it is a plain
// character array: nothing in this file may rely on another object having been constructed.
char rootPath[4096] = {};
pid_t creator = 0;

[[noreturn]] void giveUp(const char* what, const std::string& path)
{
    std::fprintf(stderr, "test program: cannot %s %s: %s\n", what, path.c_str(), std::strerror(errno));
    std::_Exit(EXIT_FAILURE);
}

void makeFolder(const std::string& path, mode_t mode = 0700)
{
    if (::mkdir(path.c_str(), mode) != 0)
        giveUp("create", path);
}

void point(const char* variable, const std::string& path)
{
    if (::setenv(variable, path.c_str(), 1) != 0)
        giveUp("set the variable for", path);
}

void removeEverything()
{
    // A child forked by a test that exits without exec must not take the parent's folder away.
    if (rootPath[0] == '\0' || ::getpid() != creator)
        return;
    uniquefolder::remove(rootPath);
}

// Priority 101 is the earliest a program may claim: this runs before the static objects of the
// framework and of the code under test, some of which read the special folders as they are built.
__attribute__((constructor(101))) void createTestHome()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    const std::string pattern = uniquefolder::create(base, "cavindel-test");
    if (pattern.empty())
        giveUp("create a scratch folder in", base);
    if (pattern.size() >= sizeof rootPath)
        giveUp("use the overlong folder name", pattern);
    std::strcpy(rootPath, pattern.c_str());
    creator = ::getpid();
    std::atexit(removeEverything);

    const std::string home = pattern + "/home";
    makeFolder(home);
    makeFolder(home + "/.config");
    makeFolder(home + "/.cache");
    makeFolder(home + "/.local");
    makeFolder(home + "/.local/share");
    makeFolder(home + "/.local/state");
    makeFolder(pattern + "/tmp");
    makeFolder(pattern + "/runtime"); // XDG_RUNTIME_DIR must belong to us alone: 0700

    point("HOME", home);
    point("TMPDIR", pattern + "/tmp");
    point("XDG_CONFIG_HOME", home + "/.config");
    point("XDG_CACHE_HOME", home + "/.cache");
    point("XDG_DATA_HOME", home + "/.local/share");
    point("XDG_STATE_HOME", home + "/.local/state");
    point("XDG_RUNTIME_DIR", pattern + "/runtime");

    // No display but one a test starts itself: with DISPLAY unset the framework connects to
    // ":0", which may be any other program's X server, and the test dies when that one ends.
    // "none" names no server, so the framework runs without a display.
    point("DISPLAY", "none");
    ::unsetenv("WAYLAND_DISPLAY");
}
} // namespace

juce::File TestHome::root()
{
    return juce::File(juce::CharPointer_UTF8(rootPath));
}

juce::File TestHome::home()
{
    return root().getChildFile("home");
}

bool TestHome::contains(const juce::File& file)
{
    return file.isAChildOf(root());
}
