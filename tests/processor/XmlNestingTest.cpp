// Deep nesting that a document hides from the depth check must never reach the framework's XML
// parser, which recurses once per level: a preset file, a host state or a current-program state
// could otherwise crash the process (and a host with it) by overflowing the stack.
#include "ProcessorTestSupport.h"

#include "common/ScratchFolder.h"
#include "processor/PresetFileReader.h"
#include "product/SafeXmlReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace processor_test;

namespace
{
// The readers run on a thread with a small stack: a document that slips past the check then
// crashes at a few thousand levels, whatever stack the test program's main thread has. Hosts
// restore state on threads of their own, which may well have a stack this small.
class SmallStackThread : public juce::Thread
{
public:
    explicit SmallStackThread(std::function<void()> work)
        : juce::Thread("small stack", 512 * 1024)
        , work_(std::move(work))
    {
    }

    void run() override { work_(); }

private:
    std::function<void()> work_;
};

void runOnSmallStack(std::function<void()> work)
{
    SmallStackThread thread(std::move(work));
    ASSERT_TRUE(thread.startThread());
    thread.waitForThreadToExit(-1);
}

const juce::String declaration{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"};
const juce::String patchStart{"<zemviaPatch version=\"1.0\">"};

// A way to open levels that the old depth check could not see: the document is the prefix, then
// the level-opening unit as often as fits in a preset file, then the suffix.
struct Shape
{
    const char* name;
    juce::String prefix;
    juce::String unit;
    juce::String suffix;
    int levels = 300000;

    juce::String document() const
    {
        const auto room = static_cast<int>(PresetFileReader::maxFileBytes) - 1024 - prefix.length();
        const int count = juce::jmin(levels, room / unit.length());
        return prefix + juce::String::repeatedString(unit, count) + suffix;
    }
};

std::vector<Shape> hiddenNestingShapes()
{
    const auto inPatch = declaration + patchStart;
    const juce::String open{"<b>"};
    return {
        // The reproducer: the parser calls the quote illegal and ends the element there, the old
        // check took it for the start of an attribute value that never ends.
        {"stray double quote in a start tag", inPatch + "<a\"", open, {}},
        {"stray single quote in a start tag", inPatch + "<a'", open, {}},
        {"illegal character in an element name", inPatch + "<a#\"", open, {}, 20000},
        {"space before an element name", inPatch + "< a\"", open, {}, 20000},
        {"illegal character in an attribute name", inPatch + "<a x#\"", open, {}, 20000},
        {"attribute without '='", inPatch + "<a x \"", open, {}, 20000},
        {"unquoted attribute value before a quote", inPatch + "<a x=1 \"", open, {}, 20000},
        // The parser skips comments between attributes; the quote inside one is no quote to it.
        {"comment with a quote inside a start tag", inPatch + "<a <!-- \" -->>", open, {}, 20000},
        // The parser takes "&...;" for an entity and skips it; the old check saw markup in it.
        {"comment opened inside an entity", inPatch + "&<!--;", open, "-->", 20000},
        {"CDATA section opened inside an entity", inPatch + "&<![CDATA[;", open, "]]>", 20000},
        {"end tag inside an entity", inPatch, "<b>&</b>;", {}, 20000},
        {"end tag inside a decimal character reference", inPatch, "<b>&#1</b>;", {}, 20000},
        {"end tag broken by a hex character reference", inPatch, "<b>&#x</b>", {}, 20000},
        // The parser ends a document type declaration where its angle brackets balance, the old
        // check at the first '>': what follows was a comment to the check only.
        {"document type declaration with brackets inside",
         declaration + "<!DOCTYPE zemviaPatch <x> [ <!-- ]>>" + patchStart, open, "-->", 20000},
        // Processing instructions outside the declaration are refused for a fault of their own.
        {"processing instruction inside a start tag", inPatch + "<a <? \" ?>>", open, {}, 20000},
        {"processing instruction opened inside an entity", inPatch + "&<?;", open, "?>", 20000},
    };
}

// The framework's binary XML chunk around bytes exactly as given.
juce::MemoryBlock rawChunkOf(const std::string& bytes)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(bytes.size()));
    out.write(bytes.data(), bytes.size());
    out.writeByte(0);
    out.flush();
    return block;
}

std::string repeated(const std::string& unit, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

// What each reader makes of the same document, read on a small stack.
struct Outcome
{
    PresetFileReader::Refusal presetRefusal = PresetFileReader::Refusal::none;
    juce::String presetReason;
    juce::String stateAfterHostState;
    juce::String stateAfterCurrentProgram;
};

class XmlNesting : public ::testing::Test
{
protected:
    Outcome readEverywhere(const juce::String& text)
    {
        return readEverywhere(std::string(text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    Outcome readEverywhere(const std::string& bytes)
    {
        const auto file = folder_.get().getChildFile("Deep.zcvdp");
        EXPECT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        const auto chunk = rawChunkOf(bytes);
        const auto size = static_cast<int>(chunk.getSize());

        Outcome outcome;
        Processor hostState;
        Processor currentProgram;
        hostState.setCurrentProgram(3);
        currentProgram.setCurrentProgram(3);
        runOnSmallStack(
            [&]
            {
                const auto read = PresetFileReader::read(file);
                outcome.presetRefusal = read.refusal;
                outcome.presetReason = read.reason;
                hostState.setStateInformation(chunk.getData(), size);
                currentProgram.setCurrentProgramStateInformation(chunk.getData(), size);
            });
        outcome.stateAfterHostState = hostStateText(hostState);
        outcome.stateAfterCurrentProgram = hostStateText(currentProgram);
        return outcome;
    }

    JuceEnvironment environment_;
    ScratchFolder folder_{"xml-nesting"};
};
} // namespace

TEST_F(XmlNesting, HiddenNestingIsRefusedByEveryReaderAndChangesNothing)
{
    Processor untouched;
    untouched.setCurrentProgram(3);
    const auto stateBefore = hostStateText(untouched);

    for (const auto& shape : hiddenNestingShapes())
    {
        SCOPED_TRACE(shape.name);
        const auto text = shape.document();
        ASSERT_LE(text.getNumBytesAsUTF8(), static_cast<size_t>(PresetFileReader::maxFileBytes));

        const auto outcome = readEverywhere(text);
        EXPECT_EQ(outcome.presetRefusal, PresetFileReader::Refusal::notXml);
        EXPECT_EQ(outcome.presetReason, "not a patch (the file is not a usable XML document)");
        EXPECT_EQ(outcome.stateAfterHostState, stateBefore);
        EXPECT_EQ(outcome.stateAfterCurrentProgram, stateBefore);
    }
}

// The check must not refuse what is not hidden: every plain form of XML, nested up to the limit.
TEST_F(XmlNesting, PlainDocumentsReadUpToTheLimit)
{
    // Levels under the root, closed again, in a document that is otherwise a whole preset.
    auto nested = [](int levels)
    {
        Processor writer;
        const auto preset = writer.createPatchXml(true).toString();
        const auto inner = juce::String::repeatedString("<a x=\"&lt;/a&gt;\">", levels) +
                           juce::String::repeatedString("</a >", levels);
        return preset.replace("</zemviaPatch>", inner + "</zemviaPatch>");
    };
    constexpr int limit = Zemvia::SafeXmlReader::maxNestingDepth;
    EXPECT_NE(Processor::parsePresetText(nested(limit - 1)), nullptr);
    EXPECT_EQ(Processor::parsePresetText(nested(limit)), nullptr);

    Processor writer;
    writer.setParameterValue(kMix, 0.3f);
    const auto preset = writer.createPatchXml(true).toString();
    const auto body = preset.fromFirstOccurrenceOf("?>", false, false);
    const auto plain = juce::parseXML(preset);
    ASSERT_NE(plain, nullptr);

    const juce::String variants[] = {
        preset,
        body,
        declaration + "\n<!-- saved by hand -->\n<!DOCTYPE zemviaPatch>\n<!-- a note -->" + body,
        preset.replace("<DeviceName>Fondrel Cavindel", "<DeviceName><!-- name -->Fondrel<!--x--> Cavindel"),
        preset.replace("<DeviceName>Fondrel Cavindel", "<DeviceName><![CDATA[Fondrel Cavindel]]>"),
        preset.replace("<DeviceName>Fondrel Cavindel", "<DeviceName>Fondrel&#32;Cavindel"),
        preset.replace("<DeviceName>Fondrel Cavindel", "<DeviceName>Fondrel&#x20;Cavindel"),
        preset.replace("\"", "'"),
        preset.replace(" version=\"1.0\"", "\tversion = \"1.0\"").replace("/>", " />"),
        preset + "\n<!-- whatever follows the document is never parsed <a\" -->",
    };
    for (const auto& text : variants)
    {
        SCOPED_TRACE(text.substring(0, 200).toStdString());
        const auto parsed = Processor::parsePresetText(text);
        ASSERT_NE(parsed, nullptr);
        EXPECT_TRUE(parsed->isEquivalentTo(plain.get(), false));
    }
}

TEST_F(XmlNesting, FactoryPresetsAndStoredDocumentsStillRead)
{
    const juce::File source(CAVINDEL_SOURCE_DIR);
    auto files =
        source.getChildFile("resources/presets").findChildFiles(juce::File::findFiles, false, "*.zcvdp");
    ASSERT_FALSE(files.isEmpty());
    files.addArray(
        source.getChildFile("tests/processor/golden").findChildFiles(juce::File::findFiles, false, "*.xml"));

    for (const auto& file : files)
    {
        SCOPED_TRACE(file.getFileName());
        const auto read = PresetFileReader::read(file);
        ASSERT_TRUE(read.ok()) << read.reason;
        EXPECT_TRUE(read.patch->isEquivalentTo(juce::parseXML(file).get(), false));
    }

    // A host state with all twelve programs and both channels, through the host's chunk.
    Processor source12;
    for (int program = 0; program < source12.getNumPrograms(); ++program)
    {
        source12.setCurrentProgram(program);
        source12.setParameterValue(kMix, 0.05f * static_cast<float>(program));
    }
    Processor restored;
    restored.setStateInformation(stateOf(source12).getData(), static_cast<int>(stateOf(source12).getSize()));
    EXPECT_EQ(hostStateText(restored), hostStateText(source12));
}

// The framework's parser copies an attribute's value again at every reference in it: a megabyte of
// "&lt;" in one value kept it busy for seconds, long enough to freeze a host restoring a project.
// Such a value is refused; values with a few references, as users' preset paths have, still read.
TEST_F(XmlNesting, ValuesOfEndlessReferencesAreRefusedAndOrdinaryOnesRead)
{
    Processor untouched;
    untouched.setCurrentProgram(3);
    const auto stateBefore = hostStateText(untouched);

    Processor writer;
    const auto preset = writer.createPatchXml(true).toString();
    auto withValue = [&preset](const juce::String& value)
    { return preset.replace("<zemviaPatch ", "<zemviaPatch note=\"" + value + "\" "); };

    const auto endless = withValue(juce::String::repeatedString("&lt;", 240000));
    ASSERT_LE(endless.getNumBytesAsUTF8(), static_cast<size_t>(PresetFileReader::maxFileBytes));
    const auto outcome = readEverywhere(endless);
    EXPECT_EQ(outcome.presetRefusal, PresetFileReader::Refusal::notXml);
    EXPECT_EQ(outcome.stateAfterHostState, stateBefore);
    EXPECT_EQ(outcome.stateAfterCurrentProgram, stateBefore);

    const auto ordinary = withValue("Rock &amp; Roll/" + juce::String::repeatedString("&quot;&amp;", 200));
    EXPECT_NE(Processor::parsePresetText(ordinary), nullptr);
}

// Bytes that are not UTF-8 are refused as such, wherever they stand. Before, the framework's
// decoder read an overlong form or a lone continuation byte as the character it hides, so a
// '<' hidden that way opened elements that a check of the bytes never counted.
TEST_F(XmlNesting, TextIsReadAsStrictUtf8)
{
    Processor untouched;
    untouched.setCurrentProgram(3);
    const auto stateBefore = hostStateText(untouched);

    Processor writer;
    const auto preset = writer.createPatchXml(true).toString().toStdString();
    const std::string nameTag = "<DeviceName>";
    const auto nameAt = preset.find(nameTag) + nameTag.size();
    const auto inName = [&](const std::string& bytes)
    { return preset.substr(0, nameAt) + bytes + preset.substr(nameAt); };

    struct Case
    {
        std::string name;
        std::string document;
    };
    std::vector<Case> refused;
    for (const char c : std::string("<>/&\""))
    {
        const auto code = static_cast<unsigned char>(c);
        const auto high = static_cast<char>(0x80 | (code >> 6));
        const auto low = static_cast<char>(0x80 | (code & 0x3f));
        const std::string forms[] = {
            {static_cast<char>(0xc0 | (code >> 6)), low}, {'\xe0', high, low}, {'\xf0', '\x80', high, low}};
        for (const auto& form : forms)
            refused.push_back({"overlong " + std::to_string(form.size()) + "-byte " + c, inName(form)});
    }
    const Case others[] = {
        {"surrogate U+D800", inName("\xed\xa0\x80")},
        {"surrogate U+DFFF", inName("\xed\xbf\xbf")},
        {"U+110000", inName("\xf4\x90\x80\x80")},
        {"U+1FFFFF", inName("\xf7\xbf\xbf\xbf")},
        {"five-byte lead", inName("\xf8\x88\x80\x80\xbc")},
        {"six-byte lead", inName("\xfc\x84\x80\x80\x80\xbc")},
        {"lone continuation byte", inName("\xbc")},
        {"lone continuation bytes", inName("a\x80\xbf")},
        {"cut off inside the text", inName("\xe6\xbc")},
        {"cut off at the end", preset + "\xf0\x9f\x8e"},
        // The reproducer: 30,000 levels behind overlong '<', padded with spaces to the length a
        // decoder that re-encodes each pair counts.
        {"overlong nesting, padded", "<zemviaPatch version=\"1.0\">" +
                                         repeated("\xc0\xbc"
                                                  "a>",
                                                  30000) +
                                         "</zemviaPatch>" + std::string(30000, ' ')},
        {"overlong nesting, closed", "<zemviaPatch version=\"1.0\">" +
                                         repeated("\xc0\xbc"
                                                  "a>",
                                                  40) +
                                         repeated("\xc0\xbc/a>", 40) + "</zemviaPatch>"},
        {"lone continuation nesting, padded", "<zemviaPatch version=\"1.0\">" +
                                                  repeated("\xbc"
                                                           "a>",
                                                           30000) +
                                                  "</zemviaPatch>" + std::string(30000, ' ')},
    };
    refused.insert(refused.end(), std::begin(others), std::end(others));

    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        const auto outcome = readEverywhere(c.document);
        EXPECT_EQ(outcome.presetRefusal, PresetFileReader::Refusal::notText);
        EXPECT_EQ(outcome.presetReason, "not a patch (the file is not UTF-8 text)");
        EXPECT_EQ(outcome.stateAfterHostState, stateBefore);
        EXPECT_EQ(outcome.stateAfterCurrentProgram, stateBefore);
    }

    // Text outside ASCII that is UTF-8 still reads, in a preset and in a host state.
    for (const char* text : {"\xc3\xa9t\xc3\xa9", "\xe6\xbc\xa2\xe5\xad\x97", "\xf0\x9f\x8e\xb9"})
    {
        const auto name = juce::String::fromUTF8(text);
        SCOPED_TRACE(name);
        const auto file = folder_.file("Text.zcvdp");
        const auto document = inName(text);
        ASSERT_TRUE(file.replaceWithData(document.data(), document.size()));
        const auto read = PresetFileReader::read(file);
        ASSERT_TRUE(read.ok()) << read.reason;
        EXPECT_EQ(read.patch->getChildByName("DeviceName")->getAllSubText(), name + "Fondrel Cavindel");

        Processor source;
        source.setPresetPath(4, 1, name + " " + name + ".zcvdp");
        Processor restored;
        const auto state = stateOf(source);
        restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        EXPECT_EQ(restored.getPresetPath(4, 1), name + " " + name + ".zcvdp");
        EXPECT_EQ(hostStateText(restored), hostStateText(source));
    }
}

// The framework pools every element and attribute name in one sorted array and looks up each
// attribute among those of its element: a host state of 700,000 distinct names took 23 seconds
// to restore. Documents beyond budgets far above ours are refused before any name reaches it.
TEST_F(XmlNesting, NamesBeyondTheBudgetsAreRefused)
{
    Processor untouched;
    untouched.setCurrentProgram(3);
    const auto stateBefore = hostStateText(untouched);

    Processor writer;
    const auto preset = writer.createPatchXml(true).toString();
    auto withInside = [&preset](const juce::String& markup)
    { return preset.replace("</zemviaPatch>", markup + "</zemviaPatch>"); };
    // count elements, each with a name and an attribute of its own, or all named "e".
    auto elements = [](int count, bool distinctElementNames)
    {
        juce::String markup;
        for (int i = 0; i < count; ++i)
            markup << "<e" << (distinctElementNames ? juce::String(i) : juce::String()) << " a" << i
                   << "=\"1\"/>";
        return markup;
    };
    auto attributes = [](int count)
    {
        juce::String markup = "<e";
        for (int i = 0; i < count; ++i)
            markup << " a" << i << "=\"1\"";
        return markup + "/>";
    };

    using Reader = Zemvia::SafeXmlReader;
    struct Case
    {
        const char* name;
        juce::String document;
        bool read;
    };
    const Case cases[] = {
        {"distinct element and attribute names beyond the budget",
         withInside(elements(Reader::maxDistinctNames / 2, true)), false},
        {"distinct attribute names beyond the budget", withInside(elements(Reader::maxDistinctNames, false)),
         false},
        {"attributes on one element beyond the budget",
         withInside(attributes(Reader::maxAttributesPerElement + 1)), false},
        {"names within the budgets",
         withInside(elements(100, true) + attributes(Reader::maxAttributesPerElement)), true},
        // Each element and each text between elements is an object of the framework's.
        {"elements beyond the budget", withInside(juce::String::repeatedString("a<b/>", Reader::maxElements)),
         false},
        {"elements within the budget",
         withInside(juce::String::repeatedString("a<b/>", Reader::maxElements - 1000)), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto outcome = readEverywhere(c.document);
        if (c.read)
        {
            EXPECT_EQ(outcome.presetRefusal, PresetFileReader::Refusal::none) << outcome.presetReason;
            continue;
        }
        EXPECT_EQ(outcome.presetRefusal, PresetFileReader::Refusal::notXml);
        EXPECT_EQ(outcome.stateAfterHostState, stateBefore);
        EXPECT_EQ(outcome.stateAfterCurrentProgram, stateBefore);
    }
}
