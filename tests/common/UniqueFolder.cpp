/*
 * create has mkdtemp fill in the six X's of the pattern in place and returns the filled path.
 * remove first gives the owner full rights on every folder, then deletes the tree, ignoring every
 * error.
 */
#include "UniqueFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace uniquefolder
{
std::string create(const std::string& parent, const std::string& prefix)
{
    std::string pattern = parent + "/" + prefix + "-XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void remove(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code walking, ignored;
    // The root is opened first, or a read-only root could not be walked.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Entries of a folder without write rights cannot be deleted, so each folder is opened before
    // remove_all. Links to folders are skipped.
    for (auto it = fs::recursive_directory_iterator(path, walking); !walking && it != fs::end(it);
         it.increment(walking))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}
} // namespace uniquefolder
