#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Zemvia
{
// In a window whose Cancel button answers Escape (a button with Escape as its shortcut), a text
// field with the focus takes Escape for itself, and the window stays open: the framework's own
// file dialog, where the system offers none, does so once the user has typed a name. This makes
// Escape in the window's text fields press that button, as it does everywhere else in the window.
class TextFieldEscape
{
public:
    // For the text fields that window holds now; a field with its own use of Escape keeps it.
    static void pressCancelFromTextFields(juce::Component& window);

private:
    static juce::Button* escapeButtonOf(juce::Component& component);
    static void forEachTextField(juce::Component& component,
                                 const std::function<void(juce::TextEditor&)>& use);
};
} // namespace Zemvia
