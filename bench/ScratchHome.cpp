/*
 * Creates a fresh folder under /tmp with mkdtemp, builds a home tree and a tmp folder inside it,
 * and points HOME, the four XDG variables and TMPDIR there with setenv. If any step after the
 * folder exists fails, the folder is removed and root_ is left empty, which isValid reports;
 * otherwise the destructor removes the whole tree.
 */
#include "ScratchHome.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace
{
bool makeFolders(const std::string& root)
{
    std::error_code error;
    for (const char* sub : {"home/.config", "home/.cache", "home/.local/share", "home/.local/state", "tmp"})
        if (!std::filesystem::create_directories(root + "/" + sub, error) && error)
            return false;
    return true;
}

bool point(const char* variable, const std::string& path)
{
    return ::setenv(variable, path.c_str(), 1) == 0;
}
} // namespace

ScratchHome::ScratchHome()
{
    std::string pattern = "/tmp/cavindel-bench-XXXXXX";
    // mkdtemp replaces the XXXXXX in the string's own buffer, so afterwards pattern holds the name
    // of the folder it created.
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::fprintf(stderr, "cannot create a scratch home in /tmp: %s\n", std::strerror(errno));
        return;
    }
    root_ = pattern;

    const std::string home = root_ + "/home";
    const bool ready =
        makeFolders(root_) && point("HOME", home) && point("XDG_CONFIG_HOME", home + "/.config") &&
        point("XDG_CACHE_HOME", home + "/.cache") && point("XDG_DATA_HOME", home + "/.local/share") &&
        point("XDG_STATE_HOME", home + "/.local/state") && point("TMPDIR", root_ + "/tmp");
    if (!ready)
    {
        std::fprintf(stderr, "cannot set up the scratch home %s\n", root_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        // An empty root_ makes isValid false and keeps the destructor from removing anything.
        root_.clear();
    }
}

ScratchHome::~ScratchHome()
{
    if (root_.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(root_, error);
    if (error)
        std::fprintf(stderr, "note: could not remove the scratch home %s: %s\n", root_.c_str(),
                     error.message().c_str());
}
