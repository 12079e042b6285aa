/*
 * Walks a window's component tree depth first and gives each text field found an Escape handler
 * that looks up, at key time, the first descendant button registered for the Escape shortcut and
 * clicks it.
 */
#include "ui/kit/TextFieldEscape.h"

namespace Zemvia
{
void TextFieldEscape::pressCancelFromTextFields(juce::Component& window)
{
    // Only the fields present at this call get a handler, so fields added to the window afterwards
    // need another call.
    forEachTextField(
        window,
        [safeWindow = juce::Component::SafePointer<juce::Component>(&window)](juce::TextEditor& field)
        {
            if (field.onEscapeKey)
                return;
            field.onEscapeKey = [safeWindow]
            {
                // The window may be deleted before Escape is pressed; the safe pointer is then
                // null and the key does nothing.
                if (safeWindow == nullptr)
                    return;
                if (auto* cancel = escapeButtonOf(*safeWindow))
                    cancel->triggerClick();
            };
        });
}

juce::Button* TextFieldEscape::escapeButtonOf(juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*>(child);
            button != nullptr && button->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::escapeKey)))
            return button;
        if (auto* found = escapeButtonOf(*child))
            return found;
    }
    return nullptr;
}

void TextFieldEscape::forEachTextField(juce::Component& component,
                                       const std::function<void(juce::TextEditor&)>& use)
{
    for (auto* child : component.getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*>(child))
            use(*field);
        forEachTextField(*child, use);
    }
}
} // namespace Zemvia
