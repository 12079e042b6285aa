/*
 * Names each folder and file the product keeps its data in by joining fixed child names onto the
 * FolderRoots instance current at the call. Only createDefaultSettingsFile touches the disk: it
 * creates the product's application data folder when needed and writes the defaults there once.
 */
#include "ProductFolders.h"

#include "FolderRoots.h"
#include "ProductInformation.h"

namespace Zemvia
{
juce::File userMakerFolder()
{
    // Asked afresh on each call, so a path built before setCurrent keeps the old root.
    return FolderRoots::getCurrent()->getUserDocumentsFolder().getChildFile(makerName);
}

juce::File commonMakerFolder()
{
    return FolderRoots::getCurrent()->getSharedApplicationDataFolder().getChildFile(makerName);
}

juce::File appDataProductFolder()
{
    return FolderRoots::getCurrent()->getUserApplicationDataFolder().getChildFile(productId);
}

juce::File userDesktopFolder()
{
    return FolderRoots::getCurrent()->getUserDesktopFolder();
}

juce::File librariesFolder()
{
    return commonMakerFolder().getChildFile("Libraries");
}

juce::File userManualsFolder()
{
    return commonMakerFolder().getChildFile("User Manuals");
}

juce::File defaultPresetsFolder()
{
    return commonMakerFolder().getChildFile("Default Presets");
}

juce::File miscFolder()
{
    return commonMakerFolder().getChildFile("Misc");
}

juce::File userSettingsFolder()
{
    return userMakerFolder().getChildFile("Settings");
}

juce::File userPresetsFolder()
{
    return userMakerFolder().getChildFile("Presets");
}

juce::File getUserPresetFolder(bool keepSpaces)
{
    // With productId "FondrelCavindel", both choices give the same name, as it holds no space.
    const auto name = keepSpaces ? productId : productId.removeCharacters(" ");
    return userPresetsFolder().getChildFile(name);
}

juce::File getInitPresetFile(const juce::String& extension, bool keepSpaces)
{
    return getUserPresetFolder(keepSpaces).getChildFile("Init." + extension);
}

juce::Result createDefaultSettingsFile(const juce::ValueTree& defaults, juce::File& settingsFile)
{
    // Set before any check, so the caller learns the path even when the call fails:
    // "FondrelCavindel.settings" in the product's application data folder.
    settingsFile = appDataProductFolder().getChildFile(productId + settingsFileSuffix);
    // Any existing entry, a folder included, counts as done and is never overwritten.
    if (settingsFile.exists())
        return juce::Result::ok();

    const auto xml = defaults.createXml();
    if (xml == nullptr)
        return juce::Result::fail("The default settings hold nothing to write.");

    const auto folder = appDataProductFolder().createDirectory();
    if (folder.failed())
        return folder;

    // Through a temporary file, so a failed write never leaves half a settings file behind.
    if (!xml->writeTo(settingsFile))
        return juce::Result::fail("The settings file " + settingsFile.getFullPathName() +
                                  " could not be written.");
    return juce::Result::ok();
}
} // namespace Zemvia
