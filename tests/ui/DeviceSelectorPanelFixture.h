#pragma once

// A device selector on a device manager whose only device types the test controls, and ways to
// find its controls the way a user does: by the label beside them.
#include "DeviceSelectorFakeDevices.h"
#include "DeviceSelectorScratchHome.h"
#include "WidgetTestSupport.h"

#include "ui/kit/AudioDeviceSelectorComponent.h"
#include "ui/kit/AudioDeviceSettingsPanel.h"
#include "ui/kit/ChannelSelectorListBox.h"
#include "ui/kit/MidiInputSelectorComponentListBox.h"
#include "ui/kit/SimpleDeviceManagerInputLevelMeter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace deviceselectortest
{
using Zemvia::AudioDeviceSelectorComponent;
using Zemvia::AudioDeviceSettingsPanel;
using ChannelList = AudioDeviceSettingsPanel::ChannelSelectorListBox;
using MidiList = AudioDeviceSelectorComponent::MidiInputSelectorComponentListBox;

struct Limits
{
    int minIn = 0, maxIn = 2, minOut = 0, maxOut = 2;
    bool stereoPairs = false, advancedBehindButton = false, midiInputs = false, midiOutput = false;
};

template <typename T>
inline std::vector<T*> childrenOfType(juce::Component& parent)
{
    std::vector<T*> found;
    for (auto* child : parent.getChildren())
        if (auto* t = dynamic_cast<T*>(child))
            found.push_back(t);
    return found;
}

inline juce::StringArray itemTexts(const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add(box.getItemText(i));
    return texts;
}

class DeviceSelectorPanel : public ::testing::Test
{
protected:
    // The manager gets the fake type before it would look for the machine's own.
    fakedevices::Type& addType(const juce::String& name, std::vector<fakedevices::Description> devices,
                               bool separate = true)
    {
        auto type = std::make_unique<fakedevices::Type>(name, std::move(devices), separate);
        auto& added = *type;
        manager.addAudioDeviceType(std::move(type));
        return added;
    }

    AudioDeviceSelectorComponent& makeSelector(Limits limits = {}, int width = 500)
    {
        manager.initialise(limits.maxIn, limits.maxOut, nullptr, true);
        selector = std::make_unique<AudioDeviceSelectorComponent>(
            manager, limits.minIn, limits.maxIn, limits.minOut, limits.maxOut, limits.midiInputs,
            limits.midiOutput, limits.stereoPairs, limits.advancedBehindButton);
        selector->setSize(width, 400);
        return *selector;
    }

    AudioDeviceSettingsPanel* panel() const
    {
        const auto panels = childrenOfType<AudioDeviceSettingsPanel>(*selector);
        return panels.empty() ? nullptr : panels.front();
    }

    // A control of the panel (or the selector) by the text of the label beside it.
    template <typename T>
    T* labelled(const juce::String& text, juce::Component* parent = nullptr) const
    {
        if (parent == nullptr)
            parent = panel();
        if (parent == nullptr)
            return nullptr;
        for (auto* label : childrenOfType<juce::Label>(*parent))
            if (label->getText() == text)
                return dynamic_cast<T*>(label->getAttachedComponent());
        return nullptr;
    }

    juce::TextButton* button(const juce::String& text) const
    {
        for (auto* b : childrenOfType<juce::TextButton>(*panel()))
            if (b->getButtonText() == text)
                return b;
        return nullptr;
    }

    fakedevices::Device* currentDevice() const
    {
        return dynamic_cast<fakedevices::Device*>(manager.getCurrentAudioDevice());
    }

    // Change messages from the manager arrive on the message loop.
    static void pump() { widgettest::pumpMessages(30); }

    DeviceSelectorScratchHome home;
    juce::AudioDeviceManager manager;
    std::unique_ptr<AudioDeviceSelectorComponent> selector;
};

inline fakedevices::Description device(const char* name)
{
    fakedevices::Description description;
    description.name = name;
    return description;
}
} // namespace deviceselectortest
