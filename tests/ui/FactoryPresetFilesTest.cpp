// The factory presets in resources/presets are exactly what the preset writer makes today, and
// every one of them loads through the processor's own reader.
#include "FactoryPresetWriter.h"
#include "common/ScratchFolderRoots.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "processor/PatchLoadResult.h"
#include "ui/presets/FactoryPresetInstaller.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Checks that the factory preset files kept in the source tree's resources/presets folder, held in
// presetFolder for all these tests, match byte for byte what FactoryPresetWriter makes from
// FactoryPresetTable. It also checks that each file loads through the processor's reader and
// writes back unchanged, and that the two starting presets equal a fresh processor's state.
// Finally, the install script must copy every file to the path the plug-in computes with the
// system folders, below DESTDIR. committedFileNames is the one list of files that the last three
// tests walk.
const juce::File presetFolder{juce::String(CAVINDEL_SOURCE_DIR) + "/resources/presets"};

class FactoryPresetFilesTest : public ::testing::Test
{
protected:
    // Lists only the folder's top level (false means not recursive), by file name rather than
    // path, so comparing sets ignores order and any subfolders.
    static std::set<juce::String> committedFileNames()
    {
        std::set<juce::String> names;
        for (const auto& file : presetFolder.findChildFiles(juce::File::findFiles, false, "*.zcvdp"))
            names.insert(file.getFileName());
        return names;
    }

    // Keeps JUCE's GUI framework initialised for as long as each test runs.
    juce::ScopedJuceInitialiser_GUI framework_;
};

TEST_F(FactoryPresetFilesTest, CommittedFilesAreWhatTheWriterMakesToday)
{
    std::set<juce::String> expectedNames;
    for (const auto& preset : FactoryPresetTable::getPresets())
    {
        const auto document = FactoryPresetWriter::createDocument(preset);
        SCOPED_TRACE(document.fileName);
        ASSERT_TRUE(document.ok()) << document.error;
        expectedNames.insert(document.fileName);

        juce::MemoryBlock committed;
        ASSERT_TRUE(presetFolder.getChildFile(document.fileName).loadFileAsData(committed));
        // Compared as text, so a writer change that alters even spacing or number formatting fails
        // here until the committed file is regenerated.
        EXPECT_EQ(committed.toString(), document.text)
            << "run make-factory-presets resources/presets and commit the result";
    }
    // Set equality catches stray committed files that the table no longer makes; a table entry
    // with no file has already failed at loadFileAsData.
    EXPECT_EQ(committedFileNames(), expectedNames);

    // The programs start on these two names.
    EXPECT_EQ(expectedNames.count(FondrelCavindelAudioProcessor::defaultPresetFileName), 1u);
    EXPECT_EQ(expectedNames.count("Init.zcvdp"), 1u);
}

TEST_F(FactoryPresetFilesTest, EveryPresetLoadsAndWritesBackUnchanged)
{
    for (const auto& name : committedFileNames())
    {
        SCOPED_TRACE(name);
        const auto file = presetFolder.getChildFile(name);
        const auto xml = FondrelCavindelAudioProcessor::readPresetFile(file);
        ASSERT_NE(xml, nullptr);

        FondrelCavindelAudioProcessor processor;
        // The load must report presetApplied, and writing the patch straight back must reproduce
        // the file exactly, so a round trip neither drops nor reformats any value.
        EXPECT_EQ(processor.applyPatchXml(xml.get(), true), static_cast<int>(PatchLoadResult::presetApplied));
        EXPECT_EQ(processor.createPatchXml(true).toString(), file.loadFileAsString());
    }
}

TEST_F(FactoryPresetFilesTest, InitialPresetsHoldTheProcessorsInitialValues)
{
    // A fresh program shows "Black Hole" on A and "Init" on B with the initial values: the files
    // must say the same, or loading them would change the sound.
    FondrelCavindelAudioProcessor fresh;
    const auto initial = fresh.createPatchXml(true).toString();
    EXPECT_EQ(
        presetFolder.getChildFile(FondrelCavindelAudioProcessor::defaultPresetFileName).loadFileAsString(),
        initial);
    EXPECT_EQ(presetFolder.getChildFile("Init.zcvdp").loadFileAsString(), initial);
}

TEST_F(FactoryPresetFilesTest, InstallScriptPutsThePresetsWhereThePlugInLooks)
{
    const ScratchFolderRoots scratch;
    // Where the plug-in looks with the system's folders; the script installs below DESTDIR.
    const auto previous = Zemvia::FolderRoots::setCurrent(nullptr);
    const auto systemFolder = Zemvia::FactoryPresetInstaller::getVersionPresetsFolder();
    Zemvia::FolderRoots::setCurrent(previous);
    // The absolute system path is appended to the scratch base, as DESTDIR prefixes it; for
    // example a base of /tmp/s and a folder of /usr/share/p give /tmp/s/usr/share/p.
    const juce::File installed(scratch.base().getFullPathName() + systemFolder.getFullPathName());

    juce::ChildProcess script;
    ASSERT_TRUE(script.start(
        juce::StringArray{"env", "DESTDIR=" + scratch.base().getFullPathName(),
                          juce::String(CAVINDEL_SOURCE_DIR) + "/tools/install-factory-presets.sh",
                          CAVINDEL_FACTORY_PRESETS_BINARY}));
    const auto output = script.readAllProcessOutput();
    EXPECT_EQ(script.getExitCode(), 0u) << output;

    for (const auto& name : committedFileNames())
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(installed.getChildFile(name).loadFileAsString(),
                  presetFolder.getChildFile(name).loadFileAsString());
    }
    // getNumberOfChildFiles with findFiles counts only the top level, so the script must install
    // no extra files beside the committed ones.
    EXPECT_EQ(installed.getNumberOfChildFiles(juce::File::findFiles),
              static_cast<int>(committedFileNames().size()));
}
} // namespace
