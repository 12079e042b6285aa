#pragma once

// Documents and processors the patch-XML tests share.
#include "ProcessorTestSupport.h"

#include <memory>

namespace processor_test
{
// Distinct values in every slot and channel, a non-default current program, live channel,
// paths and editor settings: any change a reader makes shows in the host-state text.
inline std::unique_ptr<Processor> makeMarkedProcessor()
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

inline std::unique_ptr<juce::XmlElement> parse(const juce::String& text)
{
    return juce::parseXML(text);
}

inline juce::XmlElement* propertiesOf(juce::XmlElement& root)
{
    return root.getChildByName("Properties");
}

// A preset document with the given Value elements (name, text) and Properties attributes.
inline juce::String presetText(const juce::StringPairArray& values,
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

} // namespace processor_test
