/*
 * The About box's window, which ends its modal state on focus loss, clicks elsewhere or Escape,
 * and deletes itself at once when the component it follows is deleted.
 */
#include "ui/about/AboutDialogWindow.h"

namespace Zemvia::Fondrel::About
{
DialogWindow::DialogWindow(const juce::String& title, juce::Colour backgroundColour,
                           bool escapeKeyTriggersCloseButton, bool addToDesktop, float desktopScale)
    : juce::DialogWindow(title, backgroundColour, escapeKeyTriggersCloseButton, addToDesktop, desktopScale)
{
}

DialogWindow::~DialogWindow()
{
    // Unregisters so the owner never calls into a deleted listener.
    if (owner_ != nullptr)
        owner_->removeComponentListener(this);
}

void DialogWindow::focusLost(FocusChangeType)
{
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState(0);
}

void DialogWindow::inputAttemptWhenModal()
{
    exitModalState(0);
}

void DialogWindow::closeButtonPressed()
{
    exitModalState(0);
}

void DialogWindow::closeWith(juce::Component& owner)
{
    // A second call drops the earlier owner first, so only one owner can delete the box.
    if (owner_ != nullptr)
        owner_->removeComponentListener(this);
    owner_ = &owner;
    owner.addComponentListener(this);
}

void DialogWindow::componentBeingDeleted(juce::Component& component)
{
    // Only the owner's deletion ends the box.
    if (&component != owner_.getComponent())
        return;

    component.removeComponentListener(this);
    // Cleared so the destructor does not unregister a second time.
    owner_ = nullptr;
    // The modal manager lets go of a component deleted under it without deleting it again.
    delete this;
}
} // namespace Zemvia::Fondrel::About
