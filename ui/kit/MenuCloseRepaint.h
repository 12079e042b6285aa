#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia
{
// A popup menu whose item was chosen goes away without being hidden first. On an X server
// without a compositor the window below then shows the menu's picture until the window system
// tells the framework to redraw it, which may wait for the next mouse move. The window that
// opened the menu is therefore redrawn as soon as the menu goes, however it closes.
class MenuCloseRepaint : private juce::ComponentListener
{
public:
    // Watches the menu that has just opened (the currently modal component) for opener.
    static void watchOpenMenu(juce::Component& opener);

private:
    MenuCloseRepaint(juce::Component& menu, juce::Component& opener);
    ~MenuCloseRepaint() override;

    void componentVisibilityChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component&) override;
    void repaintAndFinish();

    juce::Component::SafePointer<juce::Component> menu_, opener_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MenuCloseRepaint)
};
} // namespace Zemvia
