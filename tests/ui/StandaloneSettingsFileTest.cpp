// The standalone app's settings file, opened as the app opens it and then read as the
// framework's player reads it (the audio setup parsed as XML). A file the app wrote comes back
// unchanged; a file that hides deep nesting from a look at its surface (a stray quote, XML
// escaped inside a value, the framework's binary form), strays from the settings' shape or holds
// a name the framework's parser cannot read is renamed aside with its bytes intact, and the app
// starts with default settings instead of overflowing its stack or losing them unseen.
#include "plugin/standalone/StandaloneSettingsFile.h"
#include "common/ScratchFolder.h"
#include "plugin/standalone/StandaloneSettingsStore.h"
#include "processor/FondrelCavindelAudioProcessor.h"
#include "product/RefusedFile.h"

#include <gtest/gtest.h>

namespace
{
using Zemvia::Fondrel::StandaloneSettingsFile;
using Zemvia::Fondrel::StandaloneSettingsStore;

// Far deeper than the framework's parser can go on a thread's stack, and small enough that the
// file with a level escaped in nine characters stays under the size limit.
constexpr int deepLevels = 150000;

juce::PropertiesFile::Options optionsIn(const juce::File& folder)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Fondrel Cavindel";
    options.filenameSuffix = ".settings";
    options.folderName = folder.getFullPathName();
    return options;
}

// The plug-in's state as the framework's player stores it: base64 text.
juce::String pluginState()
{
    FondrelCavindelAudioProcessor processor;
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    return state.toBase64Encoding();
}

const char* const audioSetup =
    "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Built-in &amp; &quot;USB&quot; &#8364;\" "
    "audioInputDeviceName=\"\" audioDeviceRate=\"48000.0\" audioDeviceBufSize=\"512\"/>";

// What the framework writes for the app: its own code path, through a settings file of the
// app's options.
juce::MemoryBlock writtenByTheFramework(const juce::File& folder)
{
    const auto options = optionsIn(folder);
    {
        juce::PropertiesFile settings(options);
        settings.setValue("audioSetup", juce::parseXML(audioSetup).get());
        settings.setValue("shouldMuteInput", true);
        settings.setValue("filterState", pluginState());
        settings.setValue("lastStateFile",
                          juce::String(juce::CharPointer_UTF8("/home/someone/Zust\xc3\xa4nde & <alt>.xml")));
        settings.setValue("windowX", 120);
        EXPECT_TRUE(settings.save());
    }
    juce::MemoryBlock bytes;
    options.getDefaultFile().loadFileAsData(bytes);
    options.getDefaultFile().deleteFile();
    return bytes;
}

juce::MemoryBlock text(const juce::String& xml)
{
    return {xml.toRawUTF8(), xml.getNumBytesAsUTF8()};
}

const juce::String header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";

juce::MemoryBlock withValue(const juce::String& name, const juce::String& escapedValue)
{
    return text(header + "  <VALUE name=\"" + name + "\" val=\"" + escapedValue + "\"/>\n</PROPERTIES>\n");
}

// The framework's binary form, which it reads before trying XML.
juce::MemoryBlock binaryWithValue(const juce::String& name, const juce::String& value)
{
    juce::MemoryOutputStream out;
    out.writeInt(static_cast<int>(juce::ByteOrder::makeInt('P', 'R', 'O', 'P')));
    out.writeInt(1);
    out.writeString(name);
    out.writeString(value);
    return out.getMemoryBlock();
}

// Why the app refuses a file, as its notice says.
constexpr const char* notRefused = nullptr;
constexpr const char* notSafeXml = "(it is not XML this app can read safely)";
constexpr const char* notSafeAudioSetup = "(its value \"audioSetup\" is not XML this app can read safely)";
constexpr const char* notSafeLastFile = "(its value \"lastStateFile\" is not XML this app can read safely)";
constexpr const char* notTheShape = "(it is not a settings document of this app)";

struct Case
{
    const char* name;
    std::function<juce::MemoryBlock(const juce::File& folder)> contents;
    const char* refusal;
};

const juce::String strayQuote = header.upToFirstOccurrenceOf("\n", false, false) + "<PROPERTIES><a";

juce::MemoryBlock hiddenInAudioSetup(int levels)
{
    return withValue("audioSetup", juce::String::repeatedString("&lt;b&gt;", levels));
}

const std::vector<Case> cases{
    {"written by the framework for the app", writtenByTheFramework, notRefused},
    {"an audio setup escaped in its value",
     [](const juce::File&)
     {
         return withValue(
             "audioSetup",
             "&lt;DEVICESETUP deviceType=&quot;ALSA&quot; audioDeviceRate=&quot;48000.0&quot;/&gt;");
     },
     notRefused},
    {"a stray double quote before deep nesting",
     [](const juce::File&)
     { return text(strayQuote + "\"" + juce::String::repeatedString("<b>", deepLevels)); },
     notSafeXml},
    {"a stray single quote before deep nesting",
     [](const juce::File&)
     { return text(strayQuote + "'" + juce::String::repeatedString("<b>", deepLevels)); },
     notSafeXml},
    {"deep nesting inside a value",
     [](const juce::File&) {
         return text(header + "<VALUE name=\"audioSetup\">" +
                     juce::String::repeatedString("<b>", deepLevels));
     },
     notSafeXml},
    {"deep nesting unescaped in the audio setup's value",
     [](const juce::File&)
     { return withValue("audioSetup", juce::String::repeatedString("<b>", deepLevels)); },
     notSafeXml},
    {"an audio setup that hides deep nesting in its value",
     [](const juce::File&) { return hiddenInAudioSetup(deepLevels); }, notSafeAudioSetup},
    {"an audio setup that hides nesting beyond the limit in its value",
     [](const juce::File&) { return hiddenInAudioSetup(1000); }, notSafeAudioSetup},
    {"another value that hides deep nesting (parsed when the file is saved)",
     [](const juce::File&)
     { return withValue("lastStateFile", " " + juce::String::repeatedString("&lt;b&gt;", deepLevels)); },
     notSafeLastFile},
    {"another value that hides nesting beyond the limit",
     [](const juce::File&)
     { return withValue("lastStateFile", " " + juce::String::repeatedString("&lt;b&gt;", 1000)); },
     notSafeLastFile},
    {"the binary form with a deep audio setup",
     [](const juce::File&)
     { return binaryWithValue("audioSetup", juce::String::repeatedString("<b>", deepLevels)); },
     notSafeXml},
    // Names expat reads and the framework's parser does not: outside ASCII it takes letters and
    // digits alone, by tables of its own.
    {"an element with an accented name beside the values",
     [](const juce::File&)
     { return text(header + juce::String(juce::CharPointer_UTF8("<\xc3\xa9/></PROPERTIES>"))); },
     "(it holds \"\xc3\xa9\", which is no value)"},
    {"an attribute with an accented name on the root",
     [](const juce::File&)
     { return text(juce::String(juce::CharPointer_UTF8("<PROPERTIES \xc3\xa9=\"1\"></PROPERTIES>"))); },
     notTheShape},
    {"a name with a middle dot in the audio setup",
     [](const juce::File&)
     {
         return withValue("audioSetup", juce::CharPointer_UTF8("&lt;a\xc2\xb7"
                                                               "b/&gt;"));
     },
     "(its value \"audioSetup\" holds the name \"a\xc2\xb7"
     "b\", which"},
    {"a name with a combining accent in the audio setup's element",
     [](const juce::File&)
     {
         return text(header +
                     juce::String(juce::CharPointer_UTF8("<VALUE name=\"audioSetup\"><a\xcc\x80/></VALUE>")) +
                     "</PROPERTIES>");
     },
     "(its value \"audioSetup\" holds the name"},
    {"more values than the app could ever keep",
     [](const juce::File&)
     {
         juce::String values;
         for (int i = 0; i <= StandaloneSettingsFile::maxValues; ++i)
             values << "<VALUE name=\"v" << i << "\" val=\"1\"/>";
         return text(header + values + "</PROPERTIES>");
     },
     "(it holds more than 1000 values)"},
    {"a value without a name",
     [](const juce::File&) { return text(header + "<VALUE val=\"1\"/></PROPERTIES>"); },
     "(it holds a value without a name)"},
};

class SettingsFileCase : public ::testing::TestWithParam<Case>
{
};

// The file opened as the app opens it, then used as the framework's player and the file's own
// saving use it.
TEST_P(SettingsFileCase, OpensWithoutOverflowingAndKeepsTheUsersFile)
{
    const ScratchFolder folder("settings");
    const auto options = optionsIn(folder.get());
    const auto file = options.getDefaultFile();
    const auto bytes = GetParam().contents(folder.get());
    ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));

    StandaloneSettingsStore opened(file);
    const auto notice = opened.notice().toString();
    const auto audio = opened.getXmlValue("audioSetup");

    juce::MemoryBlock kept;
    if (GetParam().refusal == notRefused)
    {
        EXPECT_EQ(notice, "");
        EXPECT_EQ(folder.fileNames(), juce::StringArray{file.getFileName()});
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->getStringAttribute("deviceType"), "ALSA");
        EXPECT_TRUE(file.loadFileAsData(kept));
        EXPECT_EQ(kept, bytes) << "the file changed on opening";
        return;
    }

    const auto aside = file.getSiblingFile(file.getFileName() + ".refused");
    EXPECT_TRUE(notice.contains(file.getFullPathName()) && notice.contains(aside.getFullPathName()) &&
                notice.contains(juce::CharPointer_UTF8(GetParam().refusal)))
        << notice;
    EXPECT_FALSE(notice.containsAnyOf("\r\n"));
    EXPECT_EQ(audio, nullptr);
    EXPECT_EQ(opened.getAllProperties().size(), 0) << "not the default settings";
    EXPECT_TRUE(aside.loadFileAsData(kept));
    EXPECT_EQ(kept, bytes) << "the user's file was not kept as it was";

    // The defaults are saved in its place, and the refused file stays as it is.
    opened.setValue("shouldMuteInput", true);
    EXPECT_TRUE(opened.save().wasOk());
    EXPECT_EQ(folder.fileNames(), (juce::StringArray{file.getFileName(), aside.getFileName()}));
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    const auto words = juce::String(param.param.name)
                           .retainCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ");
    return juce::StringArray::fromTokens(words, false).joinIntoString("_").toStdString();
}

INSTANTIATE_TEST_SUITE_P(StandaloneSettingsFile, SettingsFileCase, ::testing::ValuesIn(cases), caseName);

// A file refused again later never replaces the one kept before: each gets a name of its own.
TEST(StandaloneSettingsFile, ARefusedFileNeverReplacesOneKeptBefore)
{
    const ScratchFolder folder("settings");
    const auto options = optionsIn(folder.get());
    const auto file = options.getDefaultFile();
    const auto first = file.getSiblingFile(file.getFileName() + ".refused");
    ASSERT_TRUE(first.replaceWithText("kept before"));

    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(file.replaceWithText(strayQuote + "\"" + juce::String(i) +
                                         juce::String::repeatedString("<b>", deepLevels)));
        EXPECT_NE(StandaloneSettingsStore(file).notice().toString(), "");
    }

    EXPECT_EQ(first.loadFileAsString(), "kept before");
    EXPECT_TRUE(
        file.getSiblingFile(first.getFileName() + "-2").loadFileAsString().startsWith(strayQuote + "\"0"));
    EXPECT_TRUE(
        file.getSiblingFile(first.getFileName() + "-3").loadFileAsString().startsWith(strayQuote + "\"1"));
    EXPECT_FALSE(file.exists());
}

// A file that cannot be renamed aside (every name for it taken) is left alone, and never read:
// the settings start empty and are not saved over it.
TEST(StandaloneSettingsFile, AFileThatCannotBeRenamedIsLeftAloneAndNotRead)
{
    const ScratchFolder folder("settings");
    const auto options = optionsIn(folder.get());
    const auto file = options.getDefaultFile();
    const auto hostile = withValue("audioSetup", juce::String::repeatedString("&lt;b&gt;", deepLevels));
    ASSERT_TRUE(file.replaceWithData(hostile.getData(), hostile.getSize()));
    for (int n = 1; n <= Zemvia::RefusedFile::maxCopies; ++n)
        ASSERT_TRUE(Zemvia::RefusedFile::copyName(file, n).replaceWithText("kept before"));

    StandaloneSettingsStore opened(file);
    EXPECT_TRUE(opened.notice().toString().contains(file.getFullPathName())) << opened.notice().toString();
    EXPECT_EQ(opened.getXmlValue("audioSetup"), nullptr);
    opened.setValue("shouldMuteInput", true);
    EXPECT_FALSE(opened.save().wasOk());
    EXPECT_FALSE(opened.checkCanSave().wasOk());
    juce::MemoryBlock kept;
    EXPECT_TRUE(file.loadFileAsData(kept));
    EXPECT_EQ(kept, hostile);
    EXPECT_EQ(folder.fileNames().size(), Zemvia::RefusedFile::maxCopies + 1);
}
// The framework reads only what our code wrote: the settings and each value that holds XML are
// written again from the tree the safe reader made of them, while the user's file keeps its bytes.
TEST(StandaloneSettingsFile, TheFrameworkReadsTheSettingsAsWrittenAgainAndTheFileStaysAsItWas)
{
    const ScratchFolder folder("settings");
    const auto options = optionsIn(folder.get());
    const auto file = options.getDefaultFile();
    const auto bytes =
        text("<?xml version='1.0'?>\n<!-- by hand -->\n<PROPERTIES>\n"
             "<VALUE name='audioSetup' val='\n&lt;DEVICESETUP  deviceType = \"ALSA\"&gt;&lt;!-- x --&gt;"
             "&lt;/DEVICESETUP&gt;'/>\n<VALUE name='windowX' val='120'/>\n</PROPERTIES>");
    ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));

    StandaloneSettingsStore opened(file);
    EXPECT_EQ(opened.notice().toString(), "");
    EXPECT_EQ(opened.getValue("audioSetup"), "<DEVICESETUP deviceType=\"ALSA\"/>");
    EXPECT_EQ(opened.getIntValue("windowX"), 120);
    juce::MemoryBlock kept;
    EXPECT_TRUE(file.loadFileAsData(kept));
    EXPECT_EQ(kept, bytes) << "the file changed on opening";
    EXPECT_EQ(folder.fileNames(), juce::StringArray{file.getFileName()});
}

// What the app writes is the framework's settings format: its own settings read it as written
// (the framework's standalone shell shares the file), and the app reads back every value.
TEST(StandaloneSettingsFile, WritesTheFrameworksFormatAndReadsBackEveryValue)
{
    const ScratchFolder folder("settings");
    const auto options = optionsIn(folder.get());
    const auto file = options.getDefaultFile();
    juce::StringPairArray values(false);
    values.set(
        "audioSetup",
        juce::parseXML(audioSetup)->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    values.set("filterState", pluginState());
    values.set("lastStateFile", juce::CharPointer_UTF8("/home/someone/Zust\xc3\xa4nde & <alt>.xml"));
    values.set("windowX", "120");
    values.set("empty", "");
    ASSERT_TRUE(StandaloneSettingsFile::write(file, values).wasOk());

    const auto read = StandaloneSettingsFile::read(file);
    EXPECT_EQ(read.reason, "");
    EXPECT_EQ(read.values, values);
    juce::PropertiesFile framework(options);
    EXPECT_EQ(framework.getAllProperties(), values);
    ASSERT_NE(juce::parseXML(file), nullptr);
    EXPECT_NE(juce::parseXML(file)->getChildByAttribute("name", "audioSetup")->getChildByName("DEVICESETUP"),
              nullptr)
        << "an XML value is not kept as an element of its own";
    EXPECT_EQ(folder.fileNames(), juce::StringArray{file.getFileName()});
}
} // namespace
