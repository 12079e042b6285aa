#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia::Fondrel::About
{
// The About box's window: closes on Escape, when it loses the keyboard focus (a click anywhere
// outside it, where a window manager moves the focus) or when the user clicks into another
// window of this process, and never outlives the component it was opened for.
class DialogWindow : public juce::DialogWindow, private juce::ComponentListener
{
public:
    DialogWindow(const juce::String& title, juce::Colour backgroundColour, bool escapeKeyTriggersCloseButton,
                 bool addToDesktop, float desktopScale);
    ~DialogWindow() override;

    // Ends whatever is modal: while the box is open that is the box itself.
    void focusLost(FocusChangeType cause) override;
    // A click elsewhere in this process, also where no window manager moves the focus.
    void inputAttemptWhenModal() override;
    // Escape is the hidden close button's shortcut: the key reaches the button, not keyPressed.
    void closeButtonPressed() override;

    // The box belongs to owner: when owner is deleted the box is deleted at once, not at some
    // later turn of the message loop, so nothing in it can reach the deleted owner.
    void closeWith(juce::Component& owner);

private:
    void componentBeingDeleted(juce::Component& component) override;

    juce::Component::SafePointer<juce::Component> owner_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DialogWindow)
};
} // namespace Zemvia::Fondrel::About
