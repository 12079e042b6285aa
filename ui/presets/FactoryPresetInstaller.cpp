/*
 * Brings the shared factory presets into the user's preset folder through MissingFileCopier, first
 * from the version folder and then, only while that copy is not complete, from the All folder. The
 * caller's flag records the version copy.
 */
#include "FactoryPresetInstaller.h"

#include "MissingFileCopier.h"
#include "product/ProductFolders.h"
#include "product/ProductInformation.h"

namespace Zemvia
{
namespace
{
juce::File productDefaultPresetsFolder()
{
    return defaultPresetsFolder().getChildFile(productId);
}
} // namespace

juce::File FactoryPresetInstaller::getVersionPresetsFolder()
{
    return productDefaultPresetsFolder().getChildFile("Ver.1.0.0");
}

juce::File FactoryPresetInstaller::getAllPresetsFolder()
{
    return productDefaultPresetsFolder().getChildFile("All");
}

void FactoryPresetInstaller::installFactoryPresets(bool force, bool& v100Copied)
{
    // With force the flag is cleared so the version folder is copied again; without it, a set flag
    // ends the call before anything on disk is touched.
    if (force)
        v100Copied = false;
    else if (v100Copied)
        return;

    const auto userFolder = getUserPresetFolder(false);
    const auto versionFolder = getVersionPresetsFolder();
    // A missing version folder leaves the flag false here, which lets the All fallback below run.
    if (versionFolder.isDirectory())
        v100Copied = MissingFileCopier::copyMissingFiles(versionFolder, userFolder);

    // The fallback never sets the flag: it is tried again whenever the user has no preset folder.
    if (!v100Copied && (force || !userFolder.isDirectory()))
    {
        const auto allFolder = getAllPresetsFolder();
        if (allFolder.isDirectory())
            MissingFileCopier::copyMissingFiles(allFolder, userFolder);
    }
}

juce::Result FactoryPresetInstaller::createUserPresetFolder()
{
    return getUserPresetFolder(false).createDirectory();
}
} // namespace Zemvia
