// Patch documents from outside that try to reach past the slots, channels and values they may
// change: they change nothing beyond them.
#include "PatchXmlTestSupport.h"

#include "processor/PatchXmlCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace processor_test;

namespace
{
// Each test gets its own JuceEnvironment, alive for as long as the processors the test body
// creates.
class PatchXmlHostile : public ::testing::Test
{
protected:
    JuceEnvironment environment_;
};

// Checks what must hold after any document, however hostile: channels 0 or 1, values finite
// within 0..1, a finite editor scale, and an instance that still plays and saves.
void expectSaneAndWorking(Processor& processor)
{
    // There are twelve program slots, so the current program must be 0..11.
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

    // Plays 2048 samples of a two-channel signal in blocks of 512 and requires every output sample
    // to be finite.
    auto buffer = makeSignal(2, 2048);
    processInBlocks(processor, buffer, 512);
    EXPECT_TRUE(allFinite(buffer));

    // Loading the saved state into a fresh Processor must give the same host-state text, so
    // whatever was restored also saves and reloads as is.
    Processor copy;
    const auto state = stateOf(processor);
    copy.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(hostStateText(copy), hostStateText(processor));
}
} // namespace

TEST_F(PatchXmlHostile, HostileDocumentsStayInsideTheSlots)
{
    Processor plain;
    // The scale an editor leaves once it has been shown; a new instance's state holds none.
    plain.guiScale_ = 1.0f;
    // This is the host-state form of the document (false). The preset form (true) is used further
    // down as the "preset as host state" case. Each lambda below edits a copy of this document and
    // returns its text.
    const auto stateDocument = plain.createPatchXml(false);
    const auto stateText = stateDocument.toString();

    // The value is found by child position: slot element, then channel element, then the parameter
    // index within that channel.
    auto withValue = [&stateDocument](int slot, int channel, int index, const juce::String& text)
    {
        auto document = stateDocument;
        auto* value =
            propertiesOf(document)->getChildElement(slot)->getChildElement(channel)->getChildElement(index);
        value->deleteAllTextElements();
        value->addTextElement(text);
        return document.toString();
    };
    // Appends copies of slot 0 numbered 12 onward, each with channel 1 active. It points
    // activePreset at 13, which only exists among the extra copies.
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
    // Gives slot 2 extra channel elements and sets activeChannel to 3, past the two real channels.
    auto withExtraChannels = [&stateDocument](int count)
    {
        auto document = stateDocument;
        auto* preset = propertiesOf(document)->getChildElement(2);
        for (int n = 0; n < count; ++n)
            preset->addChildElement(new juce::XmlElement(*preset->getChildElement(0)));
        preset->setAttribute("activeChannel", 3);
        return document.toString();
    };
    // A negative slot puts the attribute on the properties element itself, where activePreset
    // lives.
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

    // Each chunk is damaged differently. One is cut in half. One has its first byte changed by XOR
    // with 0x55. One has its second 32-bit word set to 0x7fffffff. One is 4096 bytes from
    // Random(99), so the same bytes come up every run. One keeps only the first 8 bytes.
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
    // A current-program document with three more copies of its first channel, five channels in
    // all, and activeChannel 7.
    juce::String current = plain.createCurrentProgramXml().toString();
    auto currentDocument = parse(current);
    for (int n = 0; n < 3; ++n)
        propertiesOf(*currentDocument)
            ->addChildElement(new juce::XmlElement(*propertiesOf(*currentDocument)->getChildElement(0)));
    propertiesOf(*currentDocument)->setAttribute("activeChannel", 7);

    // Unchanged cases must leave the host-state text exactly as it was. For changedSane cases only
    // the invariants in expectSaneAndWorking are checked.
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

    // Each case gets a new processor, so what one case restores cannot carry over into the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto processor = makeMarkedProcessor();
        const auto before = hostStateText(*processor);
        const auto beforeDocument = processor->createPatchXml(false);

        // currentProgramChunk sends the chunk through the current-program path instead of the
        // whole-state path.
        if (c.currentProgramChunk)
            processor->setCurrentProgramStateInformation(c.chunk.getData(),
                                                         static_cast<int>(c.chunk.getSize()));
        else
            processor->setStateInformation(c.chunk.getData(), static_cast<int>(c.chunk.getSize()));

        if (c.expect == Expect::unchanged)
        {
            EXPECT_EQ(hostStateText(*processor), before);
        }

        // The invariants are checked after every case, including those expected to leave the state
        // unchanged.
        expectSaneAndWorking(*processor);
    }
}

TEST_F(PatchXmlHostile, HostileValuesAreSkippedOrLimited)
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
    // "kept" cases leave the slot's previous value. These are NaN, both infinities and 1e40, which
    // is beyond a float's range of about 3.4e38. Numbers inside that range are limited to 0..1:
    // 1e30 and 1.5 give 1, −5 gives 0. "junk" gives 0 rather than the previous value.
    const Case cases[] = {{"nan", true, 0.0f},  {"inf", true, 0.0f},    {"-inf", true, 0.0f},
                          {"1e40", true, 0.0f}, {"1e30", false, 1.0f},  {"-5", false, 0.0f},
                          {"1.5", false, 1.0f}, {"0.25", false, 0.25f}, {"junk", false, 0.0f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        auto processor = makeMarkedProcessor();
        // Read before applying, so kept cases can be compared with the slot's own earlier value.
        const float previous = processor->getSlotValue(6, 1, kMix);

        auto document = stateDocument;
        auto* value = propertiesOf(document)->getChildElement(6)->getChildElement(1)->getChildElement(kMix);
        value->deleteAllTextElements();
        value->addTextElement(c.text);
        // false applies the document as host state, so the value lands in slot 6, channel 1.
        processor->applyPatchXml(&document, false);
        EXPECT_EQ(processor->getSlotValue(6, 1, kMix), c.kept ? previous : c.expected);

        // The same text in a preset never reaches the parameter or the module when it is not a
        // number, and is limited otherwise.
        juce::StringPairArray values;
        values.set("mix", c.text);
        // The same text now goes through the preset form, which updates the host parameter rather
        // than a stored slot value.
        const auto preset = parse(presetText(values));
        const float parameterBefore = processor->getParameters()[kMix]->getValue();
        processor->applyPatchXml(preset.get(), true);
        const float parameterAfter = processor->getParameters()[kMix]->getValue();
        if (c.kept)
            EXPECT_EQ(parameterAfter, parameterBefore);
        else
            EXPECT_NEAR(parameterAfter, c.expected, 1.0e-5f);
        // Whatever the text, the effect module's mix must stay finite.
        EXPECT_TRUE(std::isfinite(processor->getEffectModule().getParameter(kMix)));
    }

    // Scale: any number is kept as stored (the editor limits it when it opens), one beyond a
    // float's range as the largest float; a value that is not a number keeps the current one.
    struct ScaleCase
    {
        const char* text;
        float expected;
    };
    // 1e300 becomes the largest float, while as a slot value 1e40 is skipped. −3 and 0 are stored
    // as written. NaN and infinity keep 1.25, the marked processor's scale.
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
    // Removing the SCALE entry must leave the existing scale alone. It is not reset to a default.
    document.removeChildElement(document.getChildByAttribute("id", "SCALE"), true);
    processor->applyPatchXml(&document, false);
    EXPECT_EQ(processor->guiScale_.load(), 1.25f);
}

TEST_F(PatchXmlHostile, SlotAndChannelSurplusIsIgnored)
{
    Processor plain;
    // Built from a plain processor, so any in-range data applied below carries that processor's
    // preset paths and mix.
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
    // Out-of-range active channels, 7 and −1, on slots that otherwise exist.
    properties->getChildElement(5)->setAttribute("activeChannel", 7);
    properties->getChildElement(6)->setAttribute("activeChannel", -1);

    auto processor = makeMarkedProcessor();
    processor->applyPatchXml(&document, false);

    for (int slot = 0; slot < 12; ++slot)
    {
        // Every slot ends with channel 0 active, including slot 2 (asked for 3) and slots 5 and 6
        // (asked for 7 and −1).
        EXPECT_EQ(processor->getActiveChannel(slot), 0) << slot;
        for (int channel = 0; channel < 2; ++channel)
        {
            // Every slot and channel holds the plain document's path and mix 0.58013. Neither the
            // surplus channels' "Surplus.zcvdp" nor the extra slots' mix 0.9 landed anywhere.
            EXPECT_EQ(processor->getPresetPath(slot, channel), "Black Hole.zcvdp");
            EXPECT_EQ(processor->getSlotValue(slot, channel, kMix), 0.58013f);
        }
    }
    // Channel 3 of slot 2 does not exist: nothing matched, slot 0 channel A is live.
    EXPECT_EQ(processor->getCurrentProgram(), 0);
}

TEST_F(PatchXmlHostile, CurrentProgramChunkSurplusIsIgnored)
{
    auto processor = makeMarkedProcessor();
    // Slot 9 is the target. A current-program document applies only to the current program.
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

    // The document has five channels and activeChannel 7. It is still accepted, but only its first
    // two channels are used.
    EXPECT_TRUE(processor->applyCurrentProgramXml(document));
    EXPECT_EQ(processor->getCurrentProgram(), 9);
    // The out-of-range active channel becomes 0, and both channels carry the plain processor's
    // preset path instead of "Surplus.zcvdp".
    EXPECT_EQ(processor->getActiveChannel(9), 0);
    EXPECT_EQ(processor->getPresetPath(9, 0), "Black Hole.zcvdp");
    EXPECT_EQ(processor->getPresetPath(9, 1), "Black Hole.zcvdp");

    const auto after = processor->createPatchXml(false);
    for (int slot = 0; slot < 12; ++slot)
        if (slot != 9)
        {
            // propertiesOf takes a non-const element, hence the casts. Passing false to
            // isEquivalentTo makes attribute order count too, so each other slot must match
            // exactly.
            EXPECT_TRUE(
                propertiesOf(const_cast<juce::XmlElement&>(before))
                    ->getChildElement(slot)
                    ->isEquivalentTo(
                        propertiesOf(const_cast<juce::XmlElement&>(after))->getChildElement(slot), false))
                << slot;
        }

    // A root element with another name is rejected: applyCurrentProgramXml returns false.
    juce::XmlElement otherRoot("somethingElse");
    EXPECT_FALSE(processor->applyCurrentProgramXml(otherRoot));
}
