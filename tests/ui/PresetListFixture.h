#pragma once

// What the preset list tests share: a list over a processor and a scratch preset folder, and ways
// to read and pick from its menu.
#include "PresetPanelTestSupport.h"

#include "ui/presets/PresetList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace presetlisttest
{
using presettest::Processor;

struct TestEditor
{
};

using List = Zemvia::List::Preset<Processor, TestEditor>;

struct MenuEntry
{
    juce::String text;
    int id;
    bool enabled;
    bool isSubMenu;

    bool operator==(const MenuEntry& o) const
    {
        return text == o.text && id == o.id && enabled == o.enabled && isSubMenu == o.isSubMenu;
    }
};

inline std::ostream& operator<<(std::ostream& os, const MenuEntry& e)
{
    return os << "{" << e.text << ", " << e.id << (e.enabled ? ", enabled" : ", disabled")
              << (e.isSubMenu ? ", sub-menu}" : "}");
}

inline std::vector<MenuEntry> entriesOf(const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it(menu, false); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back({item.text, item.itemID, item.isEnabled, item.subMenu != nullptr});
    }
    return entries;
}

inline juce::AccessibilityHandler* menuItemNamed(juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        auto* handler = child->getAccessibilityHandler();
        if (handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem &&
            handler->getTitle() == text)
            return handler;
        if (auto* found = menuItemNamed(*child, text))
            return found;
    }
    return nullptr;
}

// Opens the box's menu and picks the item named text, as a click on it does.
inline void pickFromMenu(juce::ComboBox& box, const juce::String& text)
{
    box.showPopup();
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE(menu, nullptr);
    auto* item = menuItemNamed(*menu, text);
    ASSERT_NE(item, nullptr) << text;
    ASSERT_TRUE(item->getActions().invoke(juce::AccessibilityActionType::press)) << text;
}

// The editor's refresh of the list at its worst: as soon as the box shows another item, before
// the message in which the box tells the list of the change.
class RefreshOnEveryChange : private juce::Value::Listener
{
public:
    explicit RefreshOnEveryChange(List& list)
        : list_(list)
    {
        list_.getComboBox().getSelectedIdAsValue().addListener(this);
    }

    ~RefreshOnEveryChange() override { list_.getComboBox().getSelectedIdAsValue().removeListener(this); }

private:
    void valueChanged(juce::Value&) override { list_.refreshModifiedMark(); }

    List& list_;
};

class PresetListTest : public presettest::PresetPanelTest
{
protected:
    presettest::ScratchUser user;
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();
    TestEditor editor;
    presettest::DialogRecorder recorder;
    juce::File folder = user.presetFolder();

    juce::File preset(const juce::String& relativePath,
                      const std::function<void(juce::XmlElement&)>& edit = {})
    {
        return presettest::writePreset(*processor, folder.getChildFile(relativePath), edit);
    }

    std::unique_ptr<List> makeList()
    {
        auto list = std::make_unique<List>(*processor, editor);
        list->dialogs = recorder.dialogs();
        list->setSize(277, 30);
        return list;
    }

    int slot() { return processor->getCurrentProgram(); }
    juce::String activePath()
    {
        return processor->getPresetPath(slot(), processor->getActiveChannel(slot()));
    }
    void setActivePath(const juce::String& path)
    {
        processor->setPresetPath(slot(), processor->getActiveChannel(slot()), path);
    }
    float parameter(int index) { return processor->getParameters()[index]->getValue(); }
    void setParameter(int index, float value)
    {
        processor->getParameters()[index]->setValueNotifyingHost(value);
    }

    // Writes a preset whose mix differs from the processor's, so that loading it is visible.
    juce::File presetWithMix(const juce::String& relativePath, const juce::String& mixText)
    {
        return preset(relativePath, [&](juce::XmlElement& document)
                      { presettest::setValueText(document, "mix", mixText); });
    }
};
} // namespace presetlisttest
