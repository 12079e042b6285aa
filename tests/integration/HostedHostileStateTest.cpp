// The built VST3 and LV2 bundles, loaded through the framework's plug-in hosting as a DAW loads
// them, handed a project's state that hides deep nesting behind bytes that are not UTF-8: the
// plug-in refuses it and keeps its state, and the host lives on (before, it died of a stack
// overflow inside the plug-in).
#include "BundleHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
using Format = BundleFormat;

std::string formatName(const ::testing::TestParamInfo<Format>& info)
{
    return bundleFormatName(info.param);
}

// The plug-in's own chunk (the framework's binary XML) around the reproducer's bytes.
juce::MemoryBlock hostileChunk()
{
    constexpr int levels = 30000;
    std::string text = "<zemviaPatch version=\"1.0\">";
    for (int i = 0; i < levels; ++i)
        text += "\xc0\xbc"
                "a>";
    text += "</zemviaPatch>" + std::string(levels, ' ');

    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out(chunk, false);
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(text.size()));
    out.write(text.data(), text.size());
    out.writeByte(0);
    out.flush();
    return chunk;
}

// The host's state of an instance with the plug-in's chunk replaced: a VST3 host keeps the
// component's state as base64 in an XML document of its own, the LV2 host keeps a Turtle text in
// which the plug-in's state is one base64 literal.
juce::MemoryBlock withPluginChunk(Format format, const juce::MemoryBlock& hostState,
                                  const juce::MemoryBlock& chunk)
{
    if (format == Format::vst3)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(),
                                                          static_cast<int>(hostState.getSize()));
        if (xml == nullptr || xml->getChildByName("IComponent") == nullptr)
            return {};
        auto* component = xml->getChildByName("IComponent");
        component->deleteAllTextElements();
        component->addTextElement(chunk.toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary(*xml, result);
        return result;
    }

    const auto text = hostState.toString();
    const juce::String key = ":StateString> \"";
    const auto start = text.indexOf(key);
    const auto end = text.indexOfChar(start + key.length(), '"');
    if (start < 0 || end < 0)
        return {};
    const auto replaced =
        text.substring(0, start + key.length()) + chunk.toBase64Encoding() + text.substring(end);
    return {replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() + 1};
}

class HostedHostileState : public ::testing::TestWithParam<Format>
{
};
} // namespace

TEST_P(HostedHostileState, OverlongNestingIsRefusedAndTheHostLivesOn)
{
    BundleHost host(GetParam());
    ASSERT_TRUE(host.found());
    juce::String error;
    auto instance = host.create(48000.0, 512, error);
    ASSERT_NE(instance, nullptr) << error;
    instance->prepareToPlay(48000.0, 512);

    juce::MemoryBlock before;
    instance->getStateInformation(before);
    const auto hostile = withPluginChunk(GetParam(), before, hostileChunk());
    ASSERT_GT(hostile.getSize(), 0u);
    instance->setStateInformation(hostile.getData(), static_cast<int>(hostile.getSize()));

    juce::MemoryBlock after;
    instance->getStateInformation(after);
    EXPECT_EQ(after, before);
    instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Bundles, HostedHostileState, ::testing::Values(Format::vst3, Format::lv2),
                         formatName);
