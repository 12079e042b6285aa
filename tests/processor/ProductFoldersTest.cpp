// The product's data folders under injected roots, the processor's agreement with them, and the
// identity texts the About box and the preset menu read.
#include "product/ProductFolders.h"
#include "common/ScratchFolderRoots.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "product/ProductInformation.h"
#include "product/SystemFolderRoots.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <optional>

namespace
{
using namespace Zemvia;

// One row of the folder table: the folder function, the name of its injected root and the expected
// path below that root. An empty path means the root itself.
struct FolderCase
{
    const char* name;
    std::function<juce::File()> folder;
    const char* root;
    const char* path; // below the root
};

TEST(ProductFoldersTest, EveryFolderLiesBelowItsInjectedRootAndNothingIsCreated)
{
    const ScratchFolderRoots roots;
    using R = ScratchFolderRoots;
    // Both arguments of getUserPresetFolder name the same folder. getInitPresetFile appends Init
    // plus the given extension to it.
    const FolderCase cases[] = {
        {"userMakerFolder", userMakerFolder, R::documentsName, "Zemvia"},
        {"userPresetsFolder", userPresetsFolder, R::documentsName, "Zemvia/Presets"},
        {"userSettingsFolder", userSettingsFolder, R::documentsName, "Zemvia/Settings"},
        {"getUserPresetFolder(false)", [] { return getUserPresetFolder(false); }, R::documentsName,
         "Zemvia/Presets/FondrelCavindel"},
        {"getUserPresetFolder(true)", [] { return getUserPresetFolder(true); }, R::documentsName,
         "Zemvia/Presets/FondrelCavindel"},
        {"getInitPresetFile", [] { return getInitPresetFile("zcvdp", false); }, R::documentsName,
         "Zemvia/Presets/FondrelCavindel/Init.zcvdp"},
        {"commonMakerFolder", commonMakerFolder, R::sharedDataName, "Zemvia"},
        {"librariesFolder", librariesFolder, R::sharedDataName, "Zemvia/Libraries"},
        {"userManualsFolder", userManualsFolder, R::sharedDataName, "Zemvia/User Manuals"},
        {"defaultPresetsFolder", defaultPresetsFolder, R::sharedDataName, "Zemvia/Default Presets"},
        {"miscFolder", miscFolder, R::sharedDataName, "Zemvia/Misc"},
        {"appDataProductFolder", appDataProductFolder, R::applicationDataName, "FondrelCavindel"},
        {"userDesktopFolder", userDesktopFolder, R::desktopName, ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The expected path is built from the scratch base, the root name and the relative path,
        // so the check never depends on real system folders.
        const auto expected = roots.base().getChildFile(c.root).getChildFile(c.path);
        EXPECT_EQ(c.folder().getFullPathName(), expected.getFullPathName());
    }
    // Naming a folder never makes it.
    EXPECT_EQ(roots.base().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}

TEST(ProductFoldersTest, RemovingTheInjectedRootsBringsBackTheSystemFolders)
{
    {
        // The roots live only inside this block. While they exist, folders resolve under the
        // scratch base. Once they are destroyed, the current roots must be system roots again.
        const ScratchFolderRoots roots;
        EXPECT_TRUE(userMakerFolder().isAChildOf(roots.base()));
    }
    EXPECT_NE(dynamic_cast<const SystemFolderRoots*>(FolderRoots::getCurrent().get()), nullptr);
    // setCurrent returns the roots it replaces, which here must also be system roots.
    EXPECT_NE(dynamic_cast<const SystemFolderRoots*>(FolderRoots::setCurrent(nullptr).get()), nullptr);
}

#if JUCE_LINUX
TEST(ProductFoldersTest, SharedDataLiesInOptOnLinux)
{
    // Only names the folder; the test never looks inside it.
    EXPECT_EQ(SystemFolderRoots().getSharedApplicationDataFolder().getFullPathName(), "/opt");
}
#endif

// HOME pointed at a scratch folder for one scope.
class ScopedHome
{
public:
    // Keeps the old HOME so that the destructor can put it back, or unset HOME if none was set.
    explicit ScopedHome(const juce::File& home)
    {
        if (const char* old = ::getenv("HOME"))
            previous_ = old;
        ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedHome()
    {
        if (previous_)
            ::setenv("HOME", previous_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

private:
    // Empty when HOME was unset on entry.
    std::optional<std::string> previous_;
};

TEST(ProductFoldersTest, ProcessorUsesTheProductsPresetFolder)
{
    // The processor names its slots' presets relative to its own folder function; with the
    // system's roots both must name one folder.
    const ScratchFolderRoots scratch;
    // Installs the system roots for this test and keeps the previous roots for restoring at the
    // end. Meanwhile HOME points at the scratch base.
    const auto previous = FolderRoots::setCurrent(nullptr);
    {
        const ScopedHome home(scratch.base());
        // The processor's own folder function and the product's must resolve to the same full
        // path.
        EXPECT_EQ(FondrelCavindelAudioProcessor::getUserPresetFolder().getFullPathName(),
                  getUserPresetFolder(false).getFullPathName());
    }
    FolderRoots::setCurrent(previous);
}

TEST(ProductFoldersTest, DefaultSettingsFileIsWrittenOnlyWhenNothingIsThere)
{
    const ScratchFolderRoots roots;
    // The settings file is expected in the product folder under the injected application data
    // root.
    const auto expected = roots.applicationData().getChildFile("FondrelCavindel/FondrelCavindel.settings");

    juce::ValueTree defaults("Defaults");
    defaults.setProperty("colour", "orange", nullptr);

    juce::File settingsFile;
    // On the first call nothing exists, so the tree is written as XML and the file's path is
    // returned through settingsFile.
    EXPECT_TRUE(createDefaultSettingsFile(defaults, settingsFile).wasOk());
    EXPECT_EQ(settingsFile, expected);
    const auto written = juce::parseXML(expected);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getStringAttribute("colour"), "orange");

    // An existing file is the user's: untouched, and still named.
    ASSERT_TRUE(expected.replaceWithText("mine"));
    juce::File again;
    // A different tree must leave the existing text alone but still return the same path.
    EXPECT_TRUE(createDefaultSettingsFile(juce::ValueTree("Other"), again).wasOk());
    EXPECT_EQ(again, expected);
    EXPECT_EQ(expected.loadFileAsString(), "mine");

    // A tree that gives no XML writes nothing and says so.
    ASSERT_TRUE(expected.deleteFile());
    // An invalid ValueTree gives a failed Result and creates no file.
    EXPECT_TRUE(createDefaultSettingsFile(juce::ValueTree(), again).failed());
    EXPECT_FALSE(expected.exists());
}

TEST(ProductInformationTest, WebAddressesAreOnTheReservedDomainWithoutDoubleSlashes)
{
    EXPECT_TRUE(makerWebsiteUrl.startsWith("https://zemvia.invalid"));
    EXPECT_TRUE(makerWebsiteUrl.endsWith("/"));
    // The maker URL ends in a slash and the other URLs append to it. That is why the check below
    // finds no double slash after the scheme.
    EXPECT_EQ(shopUrl, makerWebsiteUrl + "shop");
    EXPECT_EQ(productPageUrl, makerWebsiteUrl + "fondrel-cavindel");
    EXPECT_FALSE(productPageUrl.fromFirstOccurrenceOf("://", false, false).contains("//"));
}

TEST(ProductInformationTest, WrapperTablesHaveTheirFixedPositions)
{
    // Positions: undefined, VST, VST3, AU, AUv3, RTAS, AAX, stand-alone, Unity.
    EXPECT_EQ(wrapperTypeNames.joinIntoString(","), ",VST2.4,VST3,AU,AUv3,RTAS,AAX,Standalone,Unity");

    // The About box shows the credits at 1, 3 and 6; the last two positions have none.
    EXPECT_EQ(pluginFormatCredits[0], "");
    // Indices follow the wrapper order above: 1, 3 and 6 carry credits, while 0, 7 and 8 are
    // empty.
    EXPECT_EQ(pluginFormatCredits[1], "VST by Steinberg Media Technologies, GmbH.");
    EXPECT_EQ(pluginFormatCredits[3], "AU by Apple Computer, Inc.");
    EXPECT_EQ(pluginFormatCredits[6], "AAX by Avid Technology, Inc.");
    EXPECT_EQ(pluginFormatCredits[7], "");
    EXPECT_EQ(pluginFormatCredits[8], "");
}

TEST(ProductInformationTest, LegalLinesNameTheCompanyAndTheYearOfLoading)
{
    EXPECT_TRUE(companyName.contains(makerName));
    EXPECT_TRUE(trademarkLine.contains("Fondrel Cavindel"));
    EXPECT_TRUE(trademarkLine.contains(companyName));
    EXPECT_TRUE(copyrightLine.contains(companyName));
    // The previous year is also accepted, so a run that crosses a year boundary between building
    // the line and this check still passes.
    EXPECT_TRUE(copyrightLine.contains(juce::String(juce::Time::getCurrentTime().getYear())) ||
                copyrightLine.contains(juce::String(juce::Time::getCurrentTime().getYear() - 1)));
}
} // namespace
