#pragma once

#include "ui/kit/Zemvia4StateButton3PDT.h"

// A footswitch whose right-click menu asks for MIDI learn or for clearing the learnt
// controllers, broadcast as text messages naming the parameter. A right click never presses,
// toggles or clicks the button.
class Zemvia4StateButton3PDTMidiLearn : public Zemvia4StateButton3PDT, public juce::ActionBroadcaster
{
public:
    enum LearnMenuItem
    {
        learnItem = 1,
        clearItem = 2
    };

    using Zemvia4StateButton3PDT::Zemvia4StateButton3PDT;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    static juce::PopupMenu createLearnMenu();

private:
    void showLearnMenu();
    static void learnMenuClosed(int result, Zemvia4StateButton3PDTMidiLearn* button);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Zemvia4StateButton3PDTMidiLearn)
};
