/*
 * Records the opener of a modal component as a reference-counted object in that component's
 * properties. The object holds only a SafePointer, so it neither keeps the opener alive nor
 * dangles once the opener is deleted. belongsTo first checks plain containment and then falls back
 * to the stored opener.
 */
#include "ui/kit/ModalOwnership.h"

namespace Zemvia
{
namespace
{
// Held in the modal component's properties: follows the owner without keeping it alive.
class OwnerReference : public juce::ReferenceCountedObject
{
public:
    explicit OwnerReference(juce::Component& owner)
        : owner_(&owner)
    {
    }

    juce::Component* get() const { return owner_.getComponent(); }

private:
    juce::Component::SafePointer<juce::Component> owner_;
};

bool isWithin(const juce::Component* c, const juce::Component& root)
{
    return c != nullptr && (c == &root || root.isParentOf(c));
}
} // namespace

const juce::Identifier ModalOwnership::ownerProperty{"zemviaModalOwner"};

void ModalOwnership::setOwner(juce::Component& modal, juce::Component& owner)
{
    modal.getProperties().set(ownerProperty, juce::var(new OwnerReference(owner)));
}

bool ModalOwnership::hasOwner(const juce::Component& modal)
{
    return modal.getProperties().contains(ownerProperty);
}

bool ModalOwnership::belongsTo(const juce::Component& modal, const juce::Component& root)
{
    if (isWithin(&modal, root))
        return true;

    // A missing property gives a void var with no object, so the cast yields null and the answer
    // is false. A deleted opener reads back as null and also gives false.
    const auto* owner = dynamic_cast<OwnerReference*>(modal.getProperties()[ownerProperty].getObject());
    return owner != nullptr && isWithin(owner->get(), root);
}

juce::Component* ModalOwnership::currentModalBelongingTo(const juce::Component& root)
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    return modal != nullptr && belongsTo(*modal, root) ? modal : nullptr;
}
} // namespace Zemvia
