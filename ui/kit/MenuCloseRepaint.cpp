#include "ui/kit/MenuCloseRepaint.h"

namespace Zemvia
{
void MenuCloseRepaint::watchOpenMenu(juce::Component& opener)
{
    auto* menu = juce::Component::getCurrentlyModalComponent();
    if (menu != nullptr && menu->isOnDesktop() && menu != opener.getTopLevelComponent())
        new MenuCloseRepaint(*menu, opener); // deletes itself when the menu goes
}

MenuCloseRepaint::MenuCloseRepaint(juce::Component& menu, juce::Component& opener)
    : menu_(&menu)
    , opener_(&opener)
{
    menu.addComponentListener(this);
}

MenuCloseRepaint::~MenuCloseRepaint()
{
    if (menu_ != nullptr)
        menu_->removeComponentListener(this);
}

void MenuCloseRepaint::componentVisibilityChanged(juce::Component& menu)
{
    if (!menu.isVisible())
        repaintAndFinish();
}

void MenuCloseRepaint::componentBeingDeleted(juce::Component&)
{
    repaintAndFinish();
}

void MenuCloseRepaint::repaintAndFinish()
{
    // Painted at the next turn of the framework's repaint timer, after the menu's window has gone.
    if (opener_ != nullptr)
        opener_->getTopLevelComponent()->repaint();
    delete this;
}
} // namespace Zemvia
