#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// The folders in which the maker's products keep their data. Each one is worked out from the
// current FolderRoots when asked, so it follows a replaced instance; asking only names a path
// and never touches the disk.
namespace Zemvia
{
// Base folders: the maker's folder in the user's documents and in the data shared by all users,
// the product's folder in the user's application data, and the user's desktop.
juce::File userMakerFolder();
juce::File commonMakerFolder();
juce::File appDataProductFolder();
juce::File userDesktopFolder();

// Below the shared maker folder.
juce::File librariesFolder();
juce::File userManualsFolder();
juce::File defaultPresetsFolder();
juce::File miscFolder();

// Below the user's maker folder.
juce::File userSettingsFolder();
juce::File userPresetsFolder();

// The product's folder in the user preset folder. keepSpaces keeps any space in the product
// identifier (there is none, so both give the same folder).
juce::File getUserPresetFolder(bool keepSpaces);

// The product's "Init" preset ("Init." + extension) in that folder; it need not exist.
juce::File getInitPresetFile(const juce::String& extension, bool keepSpaces);

// Sets settingsFile to the product's settings file in the user's application data and, when
// nothing of that path exists yet, writes defaults into it as XML. An existing file or folder is
// left alone (and counts as success); a tree that gives no XML or a failed write is reported.
juce::Result createDefaultSettingsFile(const juce::ValueTree& defaults, juce::File& settingsFile);
} // namespace Zemvia
