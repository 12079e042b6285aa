/*
 * Swallows right-button presses so they never reach the button, and on right-button release shows
 * an asynchronous menu whose choice is sent as a text action message naming the parameter.
 */
#include "ui/kit/Zemvia4StateButton3PDTMidiLearn.h"

void Zemvia4StateButton3PDTMidiLearn::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    Zemvia4StateButton3PDT::mouseDown(e);
}

void Zemvia4StateButton3PDTMidiLearn::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // mouseDown already ignored this press, and skipping the base mouseUp keeps the button
        // from clicking or toggling.
        showLearnMenu();
        return;
    }
    Zemvia4StateButton3PDT::mouseUp(e);
}

juce::PopupMenu Zemvia4StateButton3PDTMidiLearn::createLearnMenu()
{
    juce::PopupMenu menu;
    menu.addItem(learnItem, "Learn");
    menu.addSeparator();
    menu.addItem(clearItem, "Clear Controllers");
    return menu;
}

void Zemvia4StateButton3PDTMidiLearn::showLearnMenu()
{
    // The menu answers later, when the button may be gone.
    createLearnMenu().showMenuAsync(juce::PopupMenu::Options(),
                                    juce::ModalCallbackFunction::forComponent(learnMenuClosed, this));
}

void Zemvia4StateButton3PDTMidiLearn::learnMenuClosed(int result, Zemvia4StateButton3PDTMidiLearn* button)
{
    // The framework still calls back when the button is gone, with no button.
    if (button == nullptr)
        return;
    // A dismissed menu reports 0, which matches neither item and sends nothing.
    if (result == learnItem)
        button->sendActionMessage("Zemvia4StateButton3PDTMidiLearn midiLearn paramName:" + button->getName());
    else if (result == clearItem)
        button->sendActionMessage("Zemvia4StateButton3PDTMidiLearn midiClear paramName:" + button->getName());
}
