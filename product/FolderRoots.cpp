/*
 * Keeps the process-wide FolderRoots in one function-local shared pointer, made with the system's
 * folders on first use, and reads or swaps it atomically.
 */
#include "FolderRoots.h"

#include "SystemFolderRoots.h"

namespace Zemvia
{
namespace
{
std::shared_ptr<const FolderRoots>& installedRoots()
{
    static std::shared_ptr<const FolderRoots> roots = std::make_shared<SystemFolderRoots>();
    return roots;
}
} // namespace

std::shared_ptr<const FolderRoots> FolderRoots::getCurrent()
{
    return std::atomic_load(&installedRoots());
}

std::shared_ptr<const FolderRoots> FolderRoots::setCurrent(std::shared_ptr<const FolderRoots> roots)
{
    // A null replacement installs fresh system folders, so getCurrent never returns null.
    if (roots == nullptr)
        roots = std::make_shared<SystemFolderRoots>();
    return std::atomic_exchange(&installedRoots(), std::move(roots));
}
} // namespace Zemvia
