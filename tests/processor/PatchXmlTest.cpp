#include "ProcessorTestSupport.h"

#include "common/ScratchFolder.h"
#include "processor/PatchXmlCodec.h"

#include <gtest/gtest.h>

#include <limits>

using namespace processor_test;

namespace
{
class PatchXml : public ::testing::Test
{
protected:
    JuceEnvironment environment_;
};

juce::File goldenFile(const char* name)
{
    return juce::File(CAVINDEL_SOURCE_DIR).getChildFile("tests/processor/golden").getChildFile(name);
}

// Compares with a committed golden document; on a mismatch the actual text is left in the build
// tree for inspection.
void expectGolden(const juce::String& actual, const char* name)
{
    const auto expected = goldenFile(name).loadFileAsString();
    if (actual != expected)
    {
        const auto folder = juce::File(CAVINDEL_BINARY_DIR).getChildFile("golden-actual");
        folder.createDirectory();
        folder.getChildFile(name).replaceWithText(actual);
    }
    EXPECT_EQ(actual, expected) << name;
}
} // namespace

TEST_F(PatchXml, FreshInstanceDocumentsMatchTheGoldenFiles)
{
    Processor processor;
    expectGolden(processor.createPatchXml(false).toString(), "host-state.xml");
    expectGolden(processor.createPatchXml(true).toString(), "preset.xml");
    expectGolden(processor.createCurrentProgramXml().toString(), "current-program.xml");
}

namespace
{
// Distinct values in every slot and channel, a non-default current program, live channel,
// paths and editor settings: any change a reader makes shows in the host-state text.
std::unique_ptr<Processor> makeMarkedProcessor()
{
    auto processor = std::make_unique<Processor>();
    processor->prepareToPlay(44100.0, 512);
    for (int slot = 0; slot < 12; ++slot)
        for (int channel = 0; channel < 2; ++channel)
        {
            processor->setPresetPath(slot, channel,
                                     "Slot " + juce::String(slot) + (channel == 0 ? " A" : " B") + ".zcvdp");
            for (int i = 0; i < numParameters; ++i)
            {
                float value =
                    0.02f + 0.03f * static_cast<float>(slot * 2 + channel) + 0.0013f * static_cast<float>(i);
                if (HostParameterTable::isSwitch(i))
                    value = static_cast<float>((slot + channel + i) % 2);
                if (i == kRateSync)
                    value = static_cast<float>((slot + channel) % 19) / 18.0f;
                processor->setSlotValue(slot, channel, i, value);
            }
        }
    processor->setCurrentProgram(3);
    processor->selectActiveChannel(1);
    processor->settingsPanelVisible_ = true;
    processor->guiScale_ = 1.25f;
    return processor;
}

std::unique_ptr<juce::XmlElement> parse(const juce::String& text)
{
    return juce::parseXML(text);
}

juce::XmlElement* propertiesOf(juce::XmlElement& root)
{
    return root.getChildByName("Properties");
}

// A preset document with the given Value elements (name, text) and Properties attributes.
juce::String presetText(const juce::StringPairArray& values,
                        const juce::String& productId = CAVINDEL_BUNDLE_ID,
                        const juce::String& version = "1.0")
{
    juce::String text = "<zemviaPatch version=\"1.0\"><DeviceName>Fondrel Cavindel</DeviceName>"
                        "<Properties deviceProductID=\"" +
                        productId + "\" deviceVersion=\"1.0.0\" presetVersion=\"" + version + "\">";
    for (const auto& key : values.getAllKeys())
        text << "<Value property=\"" << key << "\" type=\"number\">" << values[key] << "</Value>";
    return text + "</Properties></zemviaPatch>";
}

// Checks what must hold after any document, however hostile: channels 0 or 1, values finite
// within 0..1, a finite editor scale, and an instance that still plays and saves.
void expectSaneAndWorking(Processor& processor)
{
    EXPECT_GE(processor.getCurrentProgram(), 0);
    EXPECT_LT(processor.getCurrentProgram(), 12);
    EXPECT_TRUE(std::isfinite(processor.guiScale_.load()));
    for (int slot = 0; slot < 12; ++slot)
    {
        const auto programSlot = processor.getProgramSlot(slot);
        EXPECT_TRUE(programSlot.activeChannel == 0 || programSlot.activeChannel == 1) << slot;
        for (const auto& channel : programSlot.values)
            for (const float value : channel)
                EXPECT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f) << slot << ": " << value;
    }
    for (auto* parameter : processor.getParameters())
        EXPECT_TRUE(std::isfinite(parameter->getValue()));

    auto buffer = makeSignal(2, 2048);
    processInBlocks(processor, buffer, 512);
    EXPECT_TRUE(allFinite(buffer));

    Processor copy;
    const auto state = stateOf(processor);
    copy.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(hostStateText(copy), hostStateText(processor));
}
} // namespace

TEST_F(PatchXml, HostStateRoundTripsIntoAFreshInstance)
{
    auto original = makeMarkedProcessor();
    original->setCurrentProgram(4);
    original->selectActiveChannel(1);
    const auto state = stateOf(*original);

    Processor restored;
    restored.prepareToPlay(44100.0, 512);
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));

    EXPECT_EQ(hostStateText(restored), hostStateText(*original));
    EXPECT_EQ(restored.getCurrentProgram(), 4);
    EXPECT_EQ(restored.getActiveChannel(4), 1);
    EXPECT_TRUE(restored.settingsPanelVisible_);
    EXPECT_EQ(restored.guiScale_.load(), 1.25f);
    EXPECT_EQ(restored.getPresetPath(7, 1), "Slot 7 B.zcvdp");
    EXPECT_TRUE(restored.controlsNeedUpdate_);
    EXPECT_TRUE(restored.presetNameNeedsUpdate_);
    EXPECT_TRUE(restored.presetListNeedsUpdate_);

    // The live channel of the restored program plays.
    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_NEAR(restored.getParameters()[i]->getValue(), restored.getSlotValue(4, 1, i), 1.0e-5f) << i;
        EXPECT_NEAR(restored.getEffectModule().getParameter(i), restored.getSlotValue(4, 1, i), 1.0e-5f) << i;
    }

    // A second round trip changes nothing: the written values are stable.
    const auto again = stateOf(restored);
    Processor third;
    third.setStateInformation(again.getData(), static_cast<int>(again.getSize()));
    EXPECT_EQ(hostStateText(third), hostStateText(restored));
    EXPECT_EQ(again, stateOf(third));
}

TEST_F(PatchXml, CurrentProgramChunkRestoresOnlyTheCurrentSlot)
{
    auto source = makeMarkedProcessor(); // program 3, channel B live
    juce::MemoryBlock chunk;
    source->getCurrentProgramStateInformation(chunk);

    auto target = makeMarkedProcessor();
    target->setCurrentProgram(7);
    target->selectActiveChannel(0);
    const auto before = target->createPatchXml(false);

    target->setCurrentProgramStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));

    EXPECT_EQ(target->getCurrentProgram(), 7);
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
    EXPECT_EQ(reader.applyPatchXml(&document, false), static_cast<int>(PatchLoadResult::stateRestored));
    EXPECT_EQ(reader.getCurrentProgram(), 4);
    EXPECT_EQ(reader.getActiveChannel(4), 1);

    // An "activePreset" that names no slot falls back to slot 0, channel A.
    for (const char* activePreset : {"20", "-3", "12"})
    {
        auto changed = document;
        propertiesOf(changed)->setAttribute("activePreset", activePreset);
        propertiesOf(changed)->getChildElement(0)->setAttribute("activeChannel", 1);
        Processor target;
        target.setCurrentProgram(6);
        target.applyPatchXml(&changed, false);
        EXPECT_EQ(target.getCurrentProgram(), 0) << activePreset;
        EXPECT_EQ(target.getActiveChannel(0), 0) << activePreset;
    }
}

TEST_F(PatchXml, LoadResults)
{
    Processor reference;
    const auto hostState = reference.createPatchXml(false).toString();
    const juce::StringPairArray mixOnly = []
    {
        juce::StringPairArray values;
        values.set("mix", "0.25");
        return values;
    }();

    struct Case
    {
        const char* name;
        juce::String text;
        bool isPresetFile;
        PatchLoadResult expected;
        bool mixChanges;
    };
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

        auto expectedParameters = parametersBefore;
        if (c.mixChanges)
            expectedParameters[kMix] = processor.getParameters()[kMix]->getValue();
        EXPECT_EQ(parameterValues(processor), expectedParameters);
        if (c.mixChanges)
        {
            EXPECT_NEAR(processor.getParameters()[kMix]->getValue(), 0.25f, 1.0e-6f);
            EXPECT_EQ(processor.getStoredParameterValue(kMix), 0.25f);
            EXPECT_EQ(processor.getSlotValue(0, 1, kMix), reference.getSlotValue(0, 1, kMix));
        }
        else
        {
            EXPECT_EQ(hostStateText(processor), stateBefore);
        }
    }

    Processor processor;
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
    const Case cases[] = {{"true", 1.0f}, {" true ", 1.0f}, {"\ttrue\n", 1.0f}, {"TRUE", 0.0f},
                          {"True", 0.0f}, {"1", 0.0f},      {"false", 0.0f},    {"", 0.0f}};
    for (const auto& c : cases)
    {
        Processor processor;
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
    for (const auto& c :
         {Case{0.00002f, true}, Case{0.000005f, false}, Case{-0.00002f, true}, Case{0.0f, false}})
    {
        processor.setParameterValue(kRate, 0.59454f + c.offset);
        EXPECT_EQ(processor.differsFromPatch(&preset), c.differs) << c.offset;
    }
    processor.setParameterValue(kRate, 0.59454f);
    processor.setParameterValue(kSyncOn, 1.0f);
    EXPECT_TRUE(processor.differsFromPatch(&preset));
}

TEST_F(PatchXml, PresetWithOneValueChangesOnlyThatValue)
{
    auto processor = makeMarkedProcessor();
    const auto before = processor->createPatchXml(false);
    const auto parametersBefore = parameterValues(*processor);

    juce::StringPairArray values;
    values.set("mix", "0.33333");
    values.set("noSuchParameter", "0.5");
    const auto xml = parse(presetText(values));
    EXPECT_EQ(processor->applyPatchXml(xml.get(), true), static_cast<int>(PatchLoadResult::presetApplied));

    for (int i = 0; i < numParameters; ++i)
        if (i != kMix)
        {
            EXPECT_EQ(processor->getParameters()[i]->getValue(), parametersBefore[static_cast<size_t>(i)])
                << i;
        }
    EXPECT_EQ(processor->getSlotValue(3, 1, kMix), 0.33333f);

    // Nothing but the live channel's mix moved.
    auto after = processor->createPatchXml(false);
    auto* changedValue = propertiesOf(after)->getChildElement(3)->getChildElement(1)->getChildElement(kMix);
    changedValue->deleteAllTextElements();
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

    const auto secret = folder.getChildFile("secret.txt");
    secret.replaceWithText("0.123");

    const auto good = folder.getChildFile("Good.zcvdp");
    Processor writer;
    good.replaceWithText(writer.createPatchXml(true).toString());
    EXPECT_NE(Processor::readPresetFile(good), nullptr);

    const auto big = folder.getChildFile("Big.zcvdp");
    big.replaceWithText(writer.createPatchXml(true).toString() + juce::String::repeatedString(" ", 1 << 20));
    EXPECT_EQ(Processor::readPresetFile(big), nullptr);
    EXPECT_EQ(Processor::readPresetFile(folder.getChildFile("Missing.zcvdp")), nullptr);
    EXPECT_EQ(Processor::readPresetFile(folder), nullptr);

    const auto url = "file://" + secret.getFullPathName();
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
    EXPECT_NE(Processor::parsePresetText(writer.createPatchXml(false).toString()), nullptr);
}

TEST_F(PatchXml, HostileDocumentsStayInsideTheSlots)
{
    Processor plain;
    // The scale an editor leaves once it has been shown; a new instance's state holds none.
    plain.guiScale_ = 1.0f;
    const auto stateDocument = plain.createPatchXml(false);
    const auto stateText = stateDocument.toString();

    auto withValue = [&stateDocument](int slot, int channel, int index, const juce::String& text)
    {
        auto document = stateDocument;
        auto* value =
            propertiesOf(document)->getChildElement(slot)->getChildElement(channel)->getChildElement(index);
        value->deleteAllTextElements();
        value->addTextElement(text);
        return document.toString();
    };
    auto withExtraPresets = [&stateDocument](int count)
    {
        auto document = stateDocument;
        for (int n = 0; n < count; ++n)
        {
            auto* extra = new juce::XmlElement(*propertiesOf(document)->getChildElement(0));
            extra->setAttribute("preset", 12 + n);
            extra->setAttribute("activeChannel", 1);
            propertiesOf(document)->addChildElement(extra);
        }
        propertiesOf(document)->setAttribute("activePreset", 13);
        return document.toString();
    };
    auto withExtraChannels = [&stateDocument](int count)
    {
        auto document = stateDocument;
        auto* preset = propertiesOf(document)->getChildElement(2);
        for (int n = 0; n < count; ++n)
            preset->addChildElement(new juce::XmlElement(*preset->getChildElement(0)));
        preset->setAttribute("activeChannel", 3);
        return document.toString();
    };
    auto withAttribute = [&stateDocument](int slot, const char* name, const juce::String& value)
    {
        auto document = stateDocument;
        auto* element = slot < 0 ? propertiesOf(document) : propertiesOf(document)->getChildElement(slot);
        element->setAttribute(name, value);
        return document.toString();
    };
    auto withScale = [&stateDocument](const juce::String& value)
    {
        auto document = stateDocument;
        document.getChildByAttribute("id", "SCALE")->setAttribute("value", value);
        return document.toString();
    };

    enum class Expect
    {
        unchanged,  // the host-state text is exactly as before
        changedSane // something was restored; only the invariants are checked
    };
    struct Case
    {
        const char* name;
        juce::MemoryBlock chunk;
        bool currentProgramChunk;
        Expect expect;
    };

    const auto validChunk = chunkFromText(stateText);
    juce::MemoryBlock truncated(validChunk.getData(), validChunk.getSize() / 2);
    juce::MemoryBlock wrongMagic(validChunk);
    static_cast<char*>(wrongMagic.getData())[0] ^= 0x55;
    juce::MemoryBlock hugeLength(validChunk);
    static_cast<juce::uint32*>(hugeLength.getData())[1] = 0x7fffffff;
    juce::MemoryBlock garbage(4096);
    juce::Random random(99);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = static_cast<char>(random.nextInt(256));
    juce::MemoryBlock headerOnly(validChunk.getData(), 8);

    const auto presetAsState = chunkFromText(plain.createPatchXml(true).toString());
    juce::String current = plain.createCurrentProgramXml().toString();
    auto currentDocument = parse(current);
    for (int n = 0; n < 3; ++n)
        propertiesOf(*currentDocument)
            ->addChildElement(new juce::XmlElement(*propertiesOf(*currentDocument)->getChildElement(0)));
    propertiesOf(*currentDocument)->setAttribute("activeChannel", 7);

    const Case cases[] = {
        {"empty chunk", {}, false, Expect::unchanged},
        {"header only", headerOnly, false, Expect::unchanged},
        {"garbage", garbage, false, Expect::unchanged},
        {"truncated", truncated, false, Expect::unchanged},
        {"wrong magic", wrongMagic, false, Expect::unchanged},
        {"huge length field", hugeLength, false, Expect::unchanged},
        {"not XML", rawChunk("this is not <xml"), false, Expect::unchanged},
        {"another root", chunkFromText("<somethingElse/>"), false, Expect::unchanged},
        {"external entity",
         rawChunk("<!DOCTYPE zemviaPatch [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" +
                  stateText.fromFirstOccurrenceOf("?>", false, false)),
         false, Expect::unchanged},
        {"deep nesting", rawChunk(juce::String::repeatedString("<a>", 200000)), false, Expect::unchanged},
        // Text around a processing instruction sends the framework's parser into an endless loop.
        {"processing instruction in text",
         rawChunk(stateText.replace("<DeviceName>Fondrel", "<DeviceName>Fon<?p?>drel")), false,
         Expect::unchanged},
        {"processing instruction, current program", rawChunk("<zemviaPatch>x<?p?>y</zemviaPatch>"), true,
         Expect::unchanged},
        {"14 presets", chunkFromText(withExtraPresets(2)), false, Expect::changedSane},
        {"4 channels", chunkFromText(withExtraChannels(2)), false, Expect::changedSane},
        {"activePreset 20", chunkFromText(withAttribute(-1, "activePreset", "20")), false,
         Expect::changedSane},
        {"activePreset -3", chunkFromText(withAttribute(-1, "activePreset", "-3")), false,
         Expect::changedSane},
        {"activeChannel 7", chunkFromText(withAttribute(5, "activeChannel", "7")), false,
         Expect::changedSane},
        {"activeChannel -1", chunkFromText(withAttribute(5, "activeChannel", "-1")), false,
         Expect::changedSane},
        {"NaN value", chunkFromText(withValue(0, 0, kMix, "nan")), false, Expect::changedSane},
        {"infinite value", chunkFromText(withValue(0, 0, kMix, "inf")), false, Expect::changedSane},
        {"1e40 value", chunkFromText(withValue(0, 0, kMix, "1e40")), false, Expect::changedSane},
        {"1e30 value", chunkFromText(withValue(0, 0, kMix, "1e30")), false, Expect::changedSane},
        {"-5 value", chunkFromText(withValue(0, 0, kMix, "-5")), false, Expect::changedSane},
        {"huge division", chunkFromText(withValue(0, 0, kRateSync, "1e9")), false, Expect::changedSane},
        {"huge scale", chunkFromText(withScale("1e300")), false, Expect::changedSane},
        {"negative scale", chunkFromText(withScale("-3")), false, Expect::changedSane},
        {"NaN scale", chunkFromText(withScale("nan")), false, Expect::changedSane},
        {"preset as host state", presetAsState, false, Expect::changedSane},
        {"current program with 5 channels", chunkFromText(currentDocument->toString()), true,
         Expect::changedSane},
        {"current program garbage", garbage, true, Expect::unchanged},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto processor = makeMarkedProcessor();
        const auto before = hostStateText(*processor);
        const auto beforeDocument = processor->createPatchXml(false);

        if (c.currentProgramChunk)
            processor->setCurrentProgramStateInformation(c.chunk.getData(),
                                                         static_cast<int>(c.chunk.getSize()));
        else
            processor->setStateInformation(c.chunk.getData(), static_cast<int>(c.chunk.getSize()));

        if (c.expect == Expect::unchanged)
        {
            EXPECT_EQ(hostStateText(*processor), before);
        }

        expectSaneAndWorking(*processor);
    }
}

TEST_F(PatchXml, HostileValuesAreSkippedOrLimited)
{
    Processor plain;
    // The scale an editor leaves once it has been shown; a new instance's state holds none.
    plain.guiScale_ = 1.0f;
    const auto stateDocument = plain.createPatchXml(false);

    struct Case
    {
        const char* text;
        bool kept; // the slot keeps its previous value
        float expected;
    };
    const Case cases[] = {{"nan", true, 0.0f},  {"inf", true, 0.0f},    {"-inf", true, 0.0f},
                          {"1e40", true, 0.0f}, {"1e30", false, 1.0f},  {"-5", false, 0.0f},
                          {"1.5", false, 1.0f}, {"0.25", false, 0.25f}, {"junk", false, 0.0f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        auto processor = makeMarkedProcessor();
        const float previous = processor->getSlotValue(6, 1, kMix);

        auto document = stateDocument;
        auto* value = propertiesOf(document)->getChildElement(6)->getChildElement(1)->getChildElement(kMix);
        value->deleteAllTextElements();
        value->addTextElement(c.text);
        processor->applyPatchXml(&document, false);
        EXPECT_EQ(processor->getSlotValue(6, 1, kMix), c.kept ? previous : c.expected);

        // The same text in a preset never reaches the parameter or the module when it is not a
        // number, and is limited otherwise.
        juce::StringPairArray values;
        values.set("mix", c.text);
        const auto preset = parse(presetText(values));
        const float parameterBefore = processor->getParameters()[kMix]->getValue();
        processor->applyPatchXml(preset.get(), true);
        const float parameterAfter = processor->getParameters()[kMix]->getValue();
        if (c.kept)
            EXPECT_EQ(parameterAfter, parameterBefore);
        else
            EXPECT_NEAR(parameterAfter, c.expected, 1.0e-5f);
        EXPECT_TRUE(std::isfinite(processor->getEffectModule().getParameter(kMix)));
    }

    // Scale: any number is kept as stored (the editor limits it when it opens), one beyond a
    // float's range as the largest float; a value that is not a number keeps the current one.
    struct ScaleCase
    {
        const char* text;
        float expected;
    };
    for (const auto& c : {ScaleCase{"1e300", std::numeric_limits<float>::max()}, ScaleCase{"-3", -3.0f},
                          ScaleCase{"0", 0.0f}, ScaleCase{"nan", 1.25f}, ScaleCase{"inf", 1.25f},
                          ScaleCase{"1.5", 1.5f}, ScaleCase{"0.8", 0.8f}, ScaleCase{"3", 3.0f}})
    {
        auto processor = makeMarkedProcessor();
        auto document = stateDocument;
        document.getChildByAttribute("id", "SCALE")->setAttribute("value", c.text);
        processor->applyPatchXml(&document, false);
        EXPECT_EQ(processor->guiScale_.load(), c.expected) << c.text;
    }

    // Without a SCALE entry the scale stays.
    auto processor = makeMarkedProcessor();
    auto document = stateDocument;
    document.removeChildElement(document.getChildByAttribute("id", "SCALE"), true);
    processor->applyPatchXml(&document, false);
    EXPECT_EQ(processor->guiScale_.load(), 1.25f);
}

TEST_F(PatchXml, SlotAndChannelSurplusIsIgnored)
{
    Processor plain;
    auto document = plain.createPatchXml(false);
    auto* properties = propertiesOf(document);

    // Fourteen slots whose extra two carry mix 0.9, and slot 2 with four channels.
    for (int n = 0; n < 2; ++n)
    {
        auto* extra = new juce::XmlElement(*properties->getChildElement(0));
        auto* mix = extra->getChildElement(0)->getChildElement(kMix);
        mix->deleteAllTextElements();
        mix->addTextElement("0.9");
        properties->addChildElement(extra);
    }
    auto* slot2 = properties->getChildElement(2);
    for (int n = 0; n < 2; ++n)
    {
        auto* extra = new juce::XmlElement(*slot2->getChildElement(0));
        extra->setAttribute("presetPath", "Surplus.zcvdp");
        slot2->addChildElement(extra);
    }
    properties->setAttribute("activePreset", 2);
    slot2->setAttribute("activeChannel", 3);
    properties->getChildElement(5)->setAttribute("activeChannel", 7);
    properties->getChildElement(6)->setAttribute("activeChannel", -1);

    auto processor = makeMarkedProcessor();
    processor->applyPatchXml(&document, false);

    for (int slot = 0; slot < 12; ++slot)
    {
        EXPECT_EQ(processor->getActiveChannel(slot), 0) << slot;
        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ(processor->getPresetPath(slot, channel), "Black Hole.zcvdp");
            EXPECT_EQ(processor->getSlotValue(slot, channel, kMix), 0.58013f);
        }
    }
    // Channel 3 of slot 2 does not exist: nothing matched, slot 0 channel A is live.
    EXPECT_EQ(processor->getCurrentProgram(), 0);
}

TEST_F(PatchXml, CurrentProgramChunkSurplusIsIgnored)
{
    auto processor = makeMarkedProcessor();
    processor->setCurrentProgram(9);
    const auto before = processor->createPatchXml(false);

    Processor plain;
    auto document = plain.createCurrentProgramXml();
    auto* properties = propertiesOf(document);
    for (int n = 0; n < 3; ++n)
    {
        auto* extra = new juce::XmlElement(*properties->getChildElement(0));
        extra->setAttribute("presetPath", "Surplus.zcvdp");
        properties->addChildElement(extra);
    }
    properties->setAttribute("activeChannel", 7);

    EXPECT_TRUE(processor->applyCurrentProgramXml(document));
    EXPECT_EQ(processor->getCurrentProgram(), 9);
    EXPECT_EQ(processor->getActiveChannel(9), 0);
    EXPECT_EQ(processor->getPresetPath(9, 0), "Black Hole.zcvdp");
    EXPECT_EQ(processor->getPresetPath(9, 1), "Black Hole.zcvdp");

    const auto after = processor->createPatchXml(false);
    for (int slot = 0; slot < 12; ++slot)
        if (slot != 9)
        {
            EXPECT_TRUE(
                propertiesOf(const_cast<juce::XmlElement&>(before))
                    ->getChildElement(slot)
                    ->isEquivalentTo(
                        propertiesOf(const_cast<juce::XmlElement&>(after))->getChildElement(slot), false))
                << slot;
        }

    juce::XmlElement otherRoot("somethingElse");
    EXPECT_FALSE(processor->applyCurrentProgramXml(otherRoot));
}
