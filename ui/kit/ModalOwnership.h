#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Zemvia
{
// Which component opened a modal window (a popup menu, an About box). Several plug-in editors,
// and the host itself, share one process and one modal stack: an editor that closes what is
// modal must close only what it opened itself.
class ModalOwnership
{
public:
    // Records owner (or the component it lies in) as the opener of modal.
    static void setOwner(juce::Component& modal, juce::Component& owner);

    static bool hasOwner(const juce::Component& modal);

    // true when modal is root or lies inside it, or was opened from root or from inside it.
    static bool belongsTo(const juce::Component& modal, const juce::Component& root);

    // The currently modal component when it belongs to root, else null.
    static juce::Component* currentModalBelongingTo(const juce::Component& root);

private:
    static const juce::Identifier ownerProperty;
};
} // namespace Zemvia
