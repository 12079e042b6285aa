/*
 * Exercises the processor's patch XML in three forms: host state, preset files and the
 * current-program chunk. These are read back through applyPatchXml, setStateInformation and
 * setCurrentProgramStateInformation. Fresh documents are compared with committed golden files.
 * Marked processors from the support header make any stray change show in the host-state text.
 * Table-driven cases check load results, switch parsing, the tolerance of differsFromPatch,
 * limiting of out-of-range values and the limits of the preset-file parser.
 */
#include "PatchXmlTestSupport.h"

#include "common/ScratchFolder.h"
#include "processor/PatchXmlCodec.h"

#include <gtest/gtest.h>

#include <limits>

using namespace processor_test;

namespace
{
// Keeps a JuceEnvironment alive for each test; every test then builds its own Processor instances
// inside the body.
class PatchXml : public ::testing::Test
{
protected:
    JuceEnvironment environment_;
};

// Reads golden documents from the source tree rather than the build tree, so CAVINDEL_SOURCE_DIR
// must be defined by the build for this to compile.
juce::File goldenFile(const char* name)
{
    return juce::File(CAVINDEL_SOURCE_DIR).getChildFile("tests/processor/golden").getChildFile(name);
}

// Compares with a committed golden document; on a mismatch the actual text is left in the build
// tree for inspection.
void expectGolden(const juce::String& actual, const char* name)
{
    // A missing golden file loads as an empty string, so the comparison fails and the actual text
    // is still written out for inspection.
    const auto expected = goldenFile(name).loadFileAsString();
    if (actual != expected)
    {
        const auto folder = juce::File(CAVINDEL_BINARY_DIR).getChildFile("golden-actual");
        // createDirectory also succeeds when the folder already exists, so a later failing run
        // overwrites the earlier actual file of the same name.
        folder.createDirectory();
        folder.getChildFile(name).replaceWithText(actual);
    }
    // The golden name is streamed into the failure message so the failing document is identifiable
    // when one test compares several.
    EXPECT_EQ(actual, expected) << name;
}
} // namespace

TEST_F(PatchXml, FreshInstanceDocumentsMatchTheGoldenFiles)
{
    Processor processor;
    // false writes the host-state form and true the preset form of the same untouched instance, so
    // the golden text pins both the defaults and the layout.
    expectGolden(processor.createPatchXml(false).toString(), "host-state.xml");
    expectGolden(processor.createPatchXml(true).toString(), "preset.xml");
    expectGolden(processor.createCurrentProgramXml().toString(), "current-program.xml");
}

TEST_F(PatchXml, HostStateRoundTripsIntoAFreshInstance)
{
    // The marked processor starts on program 3 with channel B live; moving to program 4 makes the
    // restored program differ from the marked default.
    auto original = makeMarkedProcessor();
    original->setCurrentProgram(4);
    original->selectActiveChannel(1);
    const auto state = stateOf(*original);

    Processor restored;
    // This instance is prepared before loading while the third one below is not, so restoring is
    // checked both with and without prepareToPlay.
    restored.prepareToPlay(44100.0, 512);
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));

    // Comparing the whole host-state text covers every slot, channel, path and editor setting at
    // once; the checks that follow name single fields.
    EXPECT_EQ(hostStateText(restored), hostStateText(*original));
    EXPECT_EQ(restored.getCurrentProgram(), 4);
    EXPECT_EQ(restored.getActiveChannel(4), 1);
    EXPECT_TRUE(restored.settingsPanelVisible_);
    EXPECT_EQ(restored.guiScale_.load(), 1.25f);
    EXPECT_EQ(restored.getPresetPath(7, 1), "Slot 7 B.zcvdp");
    // A restore must leave all three update flags raised.
    EXPECT_TRUE(restored.controlsNeedUpdate_);
    EXPECT_TRUE(restored.presetNameNeedsUpdate_);
    EXPECT_TRUE(restored.presetListNeedsUpdate_);

    // The live channel of the restored program plays.
    for (int i = 0; i < numParameters; ++i)
    {
        // Both the host-facing parameter and the effect module must carry the values of program 4,
        // channel B, within 1e-5.
        EXPECT_NEAR(restored.getParameters()[i]->getValue(), restored.getSlotValue(4, 1, i), 1.0e-5f) << i;
        EXPECT_NEAR(restored.getEffectModule().getParameter(i), restored.getSlotValue(4, 1, i), 1.0e-5f) << i;
    }

    // A second round trip changes nothing: the written values are stable.
    const auto again = stateOf(restored);
    // third is never prepared, so setStateInformation is also checked on an instance that has not
    // been prepared.
    Processor third;
    third.setStateInformation(again.getData(), static_cast<int>(again.getSize()));
    EXPECT_EQ(hostStateText(third), hostStateText(restored));
    // Byte-equal state blocks show that the written state is a fixed point: reading it and writing
    // it again gives identical bytes.
    EXPECT_EQ(again, stateOf(third));
}

TEST_F(PatchXml, CurrentProgramChunkRestoresOnlyTheCurrentSlot)
{
    auto source = makeMarkedProcessor(); // program 3, channel B live
    juce::MemoryBlock chunk;
    // The chunk carries slot 3 with both channels and its live channel B, as the checks below on
    // the target show.
    source->getCurrentProgramStateInformation(chunk);

    // Marked values depend on the slot number, so slot 3's values differ from slot 7's and the
    // copy into slot 7 is visible.
    auto target = makeMarkedProcessor();
    target->setCurrentProgram(7);
    target->selectActiveChannel(0);
    const auto before = target->createPatchXml(false);

    // The chunk lands in whichever program is current in the target, here 7, not in the program it
    // was taken from.
    target->setCurrentProgramStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));

    EXPECT_EQ(target->getCurrentProgram(), 7);
    // The source's live channel B arrives with the chunk and replaces the channel A selected just
    // before.
    EXPECT_EQ(target->getActiveChannel(7), 1);
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ(target->getPresetPath(7, channel), source->getPresetPath(3, channel));
        for (int i = 0; i < numParameters; ++i)
            EXPECT_NEAR(target->getSlotValue(7, channel, i), source->getSlotValue(3, channel, i), 0.000006f);
    }
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR(target->getParameters()[i]->getValue(), target->getSlotValue(7, 1, i), 1.0e-5f);

    // Every other slot is as it was.
    const auto after = target->createPatchXml(false);
    // Properties holds one child per slot, 12 in all; each slot except 7 must be equivalent to its
    // earlier copy, with attribute order significant.
    const auto* beforePresets = before.getChildByName("Properties");
    const auto* afterPresets = after.getChildByName("Properties");
    for (int slot = 0; slot < 12; ++slot)
        if (slot != 7)
        {
            EXPECT_TRUE(beforePresets->getChildElement(slot)->isEquivalentTo(
                afterPresets->getChildElement(slot), false))
                << slot;
        }
}

TEST_F(PatchXml, HostStateSelectsTheStoredProgramAndChannel)
{
    Processor writer;
    writer.setCurrentProgram(4);
    writer.selectActiveChannel(1);
    const auto document = writer.createPatchXml(false);

    Processor reader;
    // A host-state document reports stateRestored rather than presetApplied; applyPatchXml returns
    // the result as an int.
    EXPECT_EQ(reader.applyPatchXml(&document, false), static_cast<int>(PatchLoadResult::stateRestored));
    EXPECT_EQ(reader.getCurrentProgram(), 4);
    EXPECT_EQ(reader.getActiveChannel(4), 1);

    // An "activePreset" that names no slot falls back to slot 0, channel A.
    for (const char* activePreset : {"20", "-3", "12"})
    {
        // 20 and 12 lie past the last slot, which is 11, and -3 lies before the first slot, 0.
        auto changed = document;
        propertiesOf(changed)->setAttribute("activePreset", activePreset);
        // Slot 0's stored channel is set to B, so the fallback must ignore the stored channel and
        // select A.
        propertiesOf(changed)->getChildElement(0)->setAttribute("activeChannel", 1);
        Processor target;
        // Program 6 is selected first so that the fall back to program 0 is visible.
        target.setCurrentProgram(6);
        target.applyPatchXml(&changed, false);
        EXPECT_EQ(target.getCurrentProgram(), 0) << activePreset;
        EXPECT_EQ(target.getActiveChannel(0), 0) << activePreset;
    }
}

TEST_F(PatchXml, LoadResults)
{
    Processor reference;
    // A host-state document from an untouched instance, used below as if it were a preset file.
    const auto hostState = reference.createPatchXml(false).toString();
    const juce::StringPairArray mixOnly = []
    {
        juce::StringPairArray values;
        values.set("mix", "0.25");
        return values;
    }();

    // mixChanges says the case must move mix to 0.25; otherwise the whole host-state text must
    // stay exactly as it was.
    struct Case
    {
        const char* name;
        juce::String text;
        bool isPresetFile;
        PatchLoadResult expected;
        bool mixChanges;
    };
    // A newer version still applies its value but reports presetFromNewerVersion. A missing
    // version counts as current. Tag names match regardless of case. A host-state document read as
    // a preset reports presetApplied but leaves the host state unchanged. A foreign root read as
    // host state reports stateRestored yet changes nothing.
    const Case cases[] = {
        {"current version", presetText(mixOnly), true, PatchLoadResult::presetApplied, true},
        {"newer version", presetText(mixOnly, CAVINDEL_BUNDLE_ID, "1.1"), true,
         PatchLoadResult::presetFromNewerVersion, true},
        {"no version", presetText(mixOnly).replace(" presetVersion=\"1.0\"", ""), true,
         PatchLoadResult::presetApplied, true},
        {"another product", presetText(mixOnly, "com.example.other"), true, PatchLoadResult::wrongProduct,
         false},
        {"other root", "<somethingElse><Properties/></somethingElse>", true, PatchLoadResult::notAPatch,
         false},
        {"no Properties", "<zemviaPatch><DeviceName/></zemviaPatch>", true, PatchLoadResult::notAPatch,
         false},
        {"tags in another case",
         presetText(mixOnly).replace("zemviaPatch", "ZEMVIAPATCH").replace("Properties", "properties"), true,
         PatchLoadResult::presetApplied, true},
        {"host state as preset", hostState, true, PatchLoadResult::presetApplied, false},
        {"state of another root", "<somethingElse/>", false, PatchLoadResult::stateRestored, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Processor processor;
        processor.prepareToPlay(44100.0, 512);
        const auto parametersBefore = parameterValues(processor);
        const auto stateBefore = hostStateText(processor);

        const auto xml = parse(c.text);
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(processor.applyPatchXml(xml.get(), c.isPresetFile), static_cast<int>(c.expected));

        // Copying the actual mix into the expected values leaves only mix free, so the vector
        // comparison covers every other parameter.
        auto expectedParameters = parametersBefore;
        if (c.mixChanges)
            expectedParameters[kMix] = processor.getParameters()[kMix]->getValue();
        EXPECT_EQ(parameterValues(processor), expectedParameters);
        if (c.mixChanges)
        {
            EXPECT_NEAR(processor.getParameters()[kMix]->getValue(), 0.25f, 1.0e-6f);
            // The stored value must equal 0.25 exactly, while the host parameter only needs to be
            // within 1e-6 of it.
            EXPECT_EQ(processor.getStoredParameterValue(kMix), 0.25f);
            // Slot 0, channel B must still hold the value of an untouched instance after the
            // preset is applied.
            EXPECT_EQ(processor.getSlotValue(0, 1, kMix), reference.getSlotValue(0, 1, kMix));
        }
        else
        {
            EXPECT_EQ(hostStateText(processor), stateBefore);
        }
    }

    Processor processor;
    // A null document is notAPatch whether it is read as a preset or as host state.
    EXPECT_EQ(processor.applyPatchXml(nullptr, true), static_cast<int>(PatchLoadResult::notAPatch));
    EXPECT_EQ(processor.applyPatchXml(nullptr, false), static_cast<int>(PatchLoadResult::notAPatch));
}

TEST_F(PatchXml, SwitchTextsAndDivisionNumbers)
{
    struct Case
    {
        const char* text;
        float expected;
    };
    // Only the exact lower-case word true turns a switch on, after surrounding whitespace is
    // trimmed; other cases of the word, 1 and the empty text all read as off.
    const Case cases[] = {{"true", 1.0f}, {" true ", 1.0f}, {"\ttrue\n", 1.0f}, {"TRUE", 0.0f},
                          {"True", 0.0f}, {"1", 0.0f},      {"false", 0.0f},    {"", 0.0f}};
    for (const auto& c : cases)
    {
        Processor processor;
        // Starting from the opposite of the expected value makes each case move the switch, so a
        // reader that does nothing cannot pass.
        processor.setParameterValue(kSyncOn, 1.0f - c.expected);
        juce::StringPairArray values;
        values.set("syncOn", c.text);
        const auto xml = parse(presetText(values));
        processor.applyPatchXml(xml.get(), true);
        EXPECT_EQ(processor.getStoredParameterValue(kSyncOn), c.expected) << "'" << c.text << "'";
        EXPECT_EQ(processor.getParameters()[kSyncOn]->getValue(), c.expected) << "'" << c.text << "'";
    }

    // The division text "3" reads as 3 / 18.000001, selects "1/1" and compares as unchanged.
    Processor processor;
    juce::StringPairArray values;
    values.set("rateSync", "3");
    const auto xml = parse(presetText(values));
    // Starting from 0.5 makes the load visibly move the division.
    processor.setParameterValue(kRateSync, 0.5f);
    processor.applyPatchXml(xml.get(), true);
    EXPECT_EQ(processor.getStoredParameterValue(kRateSync), 3.0f / (18.0f + 0.000001f));
    EXPECT_EQ(dynamic_cast<juce::AudioParameterChoice*>(processor.getParameters()[kRateSync])->getIndex(), 3);
    EXPECT_FALSE(processor.differsFromPatch(xml.get()));
}

TEST_F(PatchXml, DiffersFromPatchAtItsTolerance)
{
    Processor processor;
    const auto preset = processor.createPatchXml(true);
    // A preset taken from the same instance compares as unchanged; a null document and a document
    // with a foreign root also report no difference.
    EXPECT_FALSE(processor.differsFromPatch(&preset));
    EXPECT_FALSE(processor.differsFromPatch(nullptr));
    const auto other = parse("<somethingElse><Properties><Value property=\"mix\">0.1</Value></Properties>"
                             "</somethingElse>");
    EXPECT_FALSE(processor.differsFromPatch(other.get()));

    struct Case
    {
        float offset;
        bool differs;
    };
    // The edge lies at 0.00001: a hair inside it on either side is unchanged, a hair beyond it
    // is a change.
    for (const auto& c :
         {Case{0.00002f, true}, Case{0.000005f, false}, Case{-0.00002f, true}, Case{0.0f, false},
          Case{0.0000095f, false}, Case{-0.0000095f, false}, Case{0.0000105f, true}, Case{-0.0000105f, true}})
    {
        // 0.59454 must be the rate the fresh preset holds, since an offset of zero compares as
        // unchanged.
        processor.setParameterValue(kRate, 0.59454f + c.offset);
        EXPECT_EQ(processor.differsFromPatch(&preset), c.differs) << c.offset;
    }
    processor.setParameterValue(kRate, 0.59454f);
    // With the rate back in place, setting syncOn to 1 alone is enough to count as a change.
    processor.setParameterValue(kSyncOn, 1.0f);
    EXPECT_TRUE(processor.differsFromPatch(&preset));
}

TEST_F(PatchXml, AnOutOfRangePresetIsUnchangedOnceLoaded)
{
    // A hand-edited preset may hold values beyond the ends of their ranges. Loading limits them,
    // so right after loading the instance holds exactly what the file means: the preset must
    // not be marked as changed.
    struct Case
    {
        const char* property;
        const char* text;
    };
    const Case cases[] = {{"mix", "1.5"},           {"mix", "1.05"},    {"depth", "-0.3"},
                          {"width", "7"},           {"rate", "-12"},    {"level", "1.0001"},
                          {"crossoverFreq", "100"}, {"rateSync", "25"}, {"rateSync", "-4"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.property) + " = " + c.text);
        Processor processor;
        juce::StringPairArray values;
        values.set(c.property, c.text);
        const auto preset = parse(presetText(values));
        // Out-of-range text still reports presetApplied: the values are limited, not rejected.
        ASSERT_EQ(processor.applyPatchXml(preset.get(), true),
                  static_cast<int>(PatchLoadResult::presetApplied));
        EXPECT_FALSE(processor.differsFromPatch(preset.get()));
    }
}

TEST_F(PatchXml, PresetWithOneValueChangesOnlyThatValue)
{
    auto processor = makeMarkedProcessor();
    const auto before = processor->createPatchXml(false);
    const auto parametersBefore = parameterValues(*processor);

    juce::StringPairArray values;
    values.set("mix", "0.33333");
    // An unknown property is ignored and does not make the load fail.
    values.set("noSuchParameter", "0.5");
    const auto xml = parse(presetText(values));
    EXPECT_EQ(processor->applyPatchXml(xml.get(), true), static_cast<int>(PatchLoadResult::presetApplied));

    for (int i = 0; i < numParameters; ++i)
        if (i != kMix)
        {
            EXPECT_EQ(processor->getParameters()[i]->getValue(), parametersBefore[static_cast<size_t>(i)])
                << i;
        }
    // mix lands exactly in slot 3, channel B, which is the live program and channel of the marked
    // processor.
    EXPECT_EQ(processor->getSlotValue(3, 1, kMix), 0.33333f);

    // Nothing but the live channel's mix moved.
    auto after = processor->createPatchXml(false);
    // Puts the old mix text back into the new document, so the comparison below proves nothing
    // else moved; kMix doubles as the index of its Value element within a channel.
    auto* changedValue = propertiesOf(after)->getChildElement(3)->getChildElement(1)->getChildElement(kMix);
    changedValue->deleteAllTextElements();
    // before is const while propertiesOf takes a non-const reference; the cast is only used to
    // read.
    changedValue->addTextElement(propertiesOf(const_cast<juce::XmlElement&>(before))
                                     ->getChildElement(3)
                                     ->getChildElement(1)
                                     ->getChildElement(kMix)
                                     ->getAllSubText());
    EXPECT_TRUE(after.isEquivalentTo(&before, false));
}

TEST_F(PatchXml, PresetFilesAreReadWithALimitAndNeverReachOtherFiles)
{
    const ScratchFolder scratch("presets");
    const auto& folder = scratch.get();

    // secret.txt is the file the external-entity cases try to pull in; its text would read as a
    // valid mix value if it ever reached the parser.
    const auto secret = folder.getChildFile("secret.txt");
    secret.replaceWithText("0.123");

    const auto good = folder.getChildFile("Good.zcvdp");
    Processor writer;
    good.replaceWithText(writer.createPatchXml(true).toString());
    EXPECT_NE(Processor::readPresetFile(good), nullptr);

    const auto big = folder.getChildFile("Big.zcvdp");
    // A mebibyte of trailing spaces keeps the XML valid but pushes the file beyond 1 << 20 bytes,
    // past the reader's limit.
    big.replaceWithText(writer.createPatchXml(true).toString() + juce::String::repeatedString(" ", 1 << 20));
    EXPECT_EQ(Processor::readPresetFile(big), nullptr);
    EXPECT_EQ(Processor::readPresetFile(folder.getChildFile("Missing.zcvdp")), nullptr);
    // A folder passed as the preset path is refused like a missing file.
    EXPECT_EQ(Processor::readPresetFile(folder), nullptr);

    const auto url = "file://" + secret.getFullPathName();
    // The refused texts are an external entity, external DTDs named by SYSTEM and by PUBLIC
    // identifier, nested entity expansion, nesting 100000 levels deep, empty text, an unclosed
    // document and binary junk.
    const juce::String refused[] = {
        "<!DOCTYPE zemviaPatch [<!ENTITY x SYSTEM \"" + url + "\">]>" +
            presetText({}).replace("</Properties>", "<Value property=\"mix\">&x;</Value></Properties>"),
        "<!DOCTYPE zemviaPatch SYSTEM \"" + url + "\">" + presetText({}),
        "<!DOCTYPE zemviaPatch PUBLIC \"-//x\" \"" + url + "\">" + presetText({}),
        "<!DOCTYPE z [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><z>&b;</z>",
        juce::String::repeatedString("<a>", 100000) + juce::String::repeatedString("</a>", 100000),
        "",
        "<zemviaPatch><Properties>",
        "\x01\x02 not xml at all",
    };
    for (const auto& text : refused)
        EXPECT_EQ(Processor::parsePresetText(text), nullptr) << text.substring(0, 60);

    // A plain document type declaration and ordinary nesting are fine.
    EXPECT_NE(Processor::parsePresetText("<!DOCTYPE zemviaPatch>" + presetText({})), nullptr);
    // A full host-state document, with its deeper nesting, must still parse.
    EXPECT_NE(Processor::parsePresetText(writer.createPatchXml(false).toString()), nullptr);
}
