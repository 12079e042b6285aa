/*
 * Converts between the program bank and patch XML in three shapes. The host state holds every slot
 * and channel plus the editor settings; the current-program chunk holds the current slot's two
 * channels; a preset file holds only the live channel's values. Writers build the root and a
 * Properties element, then fill them inside bank_.withLock. Readers walk the children with the
 * helpers that skip text nodes, and decode Value elements by parameter name through findParameter
 * and PatchXmlCodec. Attributes are read by index rather than by name, so every writer's
 * setAttribute calls must keep the positions listed in PatchFormat.
 */
#include "PatchDocument.h"

#include "PatchFormat.h"
#include "PatchXmlCodec.h"

#include <cmath>
#include <limits>

namespace
{
using Format = PatchFormat;

juce::String attributeOf(const juce::XmlElement& element, Format::Attribute attribute)
{
    // Reads the attribute at the given index and ignores its name, so a document whose attributes
    // come in another order is read from the wrong ones.
    return element.getAttributeValue(attribute.position);
}

// Children that are elements in the XML sense: the framework keeps text between elements as
// text elements of its own, which never count as a slot, channel or value.
const juce::XmlElement* firstElement(const juce::XmlElement* element)
{
    // A null input returns null; otherwise any run of text nodes is skipped and the first real
    // element, or null at the end, is returned.
    while (element != nullptr && element->isTextElement())
        element = element->getNextElement();
    return element;
}

const juce::XmlElement* nextElement(const juce::XmlElement* element)
{
    // The element passed in must not be null.
    return firstElement(element->getNextElement());
}

const juce::XmlElement* firstChildElement(const juce::XmlElement& parent)
{
    return firstElement(parent.getFirstChildElement());
}

const juce::XmlElement* firstPropertiesElement(const juce::XmlElement& root)
{
    // Returns only the first Properties child, unlike forEachPropertiesElement, which visits them
    // all.
    for (auto* child = firstChildElement(root); child != nullptr; child = nextElement(child))
        if (child->hasTagName(Format::propertiesTag))
            return child;
    return nullptr;
}

// Calls function for every "Properties" child of the root, in order.
template <typename Function>
void forEachPropertiesElement(const juce::XmlElement& root, Function&& function)
{
    for (auto* child = firstChildElement(root); child != nullptr; child = nextElement(child))
        if (child->hasTagName(Format::propertiesTag))
            function(*child);
}

juce::XmlElement createRoot()
{
    juce::XmlElement root(Format::rootTag);
    // The version is the root's first attribute, which matches its position 0.
    root.setAttribute(Format::version.name, Format::formatVersion);

    auto deviceName = std::make_unique<juce::XmlElement>(Format::deviceNameTag);
    deviceName->addTextElement(Format::productName);
    root.addChildElement(deviceName.release());
    return root;
}

std::unique_ptr<juce::XmlElement> createPropertiesElement()
{
    auto properties = std::make_unique<juce::XmlElement>(Format::propertiesTag);
    // These three calls fill positions 0, 1 and 2, so any attribute specific to one document must
    // be added after them to land at position 3.
    properties->setAttribute(Format::productId.name, Format::productIdentifier);
    properties->setAttribute(Format::deviceVersionId.name, Format::deviceVersion);
    properties->setAttribute(Format::presetVersionId.name, Format::presetVersion);
    return properties;
}

std::unique_ptr<juce::XmlElement> createSettingElement(const char* id)
{
    auto setting = std::make_unique<juce::XmlElement>(Format::miscellaneousTag);
    // Settings are found by this id's name through getChildByAttribute, so its position does not
    // matter to readers.
    setting->setAttribute(Format::idAttribute, id);
    return setting;
}
} // namespace

PatchDocument::PatchDocument(ProgramBank& bank, const std::vector<ParameterInfo>& infos,
                             const ProgramBank::Parameters& parameters, EditorSharedState& editor)
    : bank_(bank)
    , infos_(infos)
    , parameters_(parameters)
    , editor_(editor)
{
}

int PatchDocument::findParameter(const juce::String& name) const
{
    // Linear search: the first of two equal names wins, and an unknown name gives -1.
    for (size_t position = 0; position < infos_.size(); ++position)
        if (infos_[position].name == name)
            return static_cast<int>(position);
    return -1;
}

//==============================================================================
// Writing.

std::unique_ptr<juce::XmlElement> PatchDocument::createValueElement(const ParameterInfo& encoding,
                                                                    float value) const
{
    auto element = std::make_unique<juce::XmlElement>(Format::valueTag);
    // The name is set before the type so that readers find it at position 0.
    element->setAttribute(Format::property.name, encoding.name);
    element->setAttribute(Format::type.name,
                          encoding.maxValue == 0 ? Format::booleanType : Format::numberType);
    element->addTextElement(PatchXmlCodec::encodeValue(encoding, value));
    return element;
}

void PatchDocument::addValueElementsLocked(juce::XmlElement& parent, Locked& locked, int slot,
                                           int channel) const
{
    // A channel's values share the order of infos_, so one position indexes both the info and the
    // value.
    const auto& values = locked.slot(slot).values[static_cast<size_t>(channel)];
    for (size_t position = 0; position < infos_.size(); ++position)
        parent.addChildElement(createValueElement(infos_[position], values[position]).release());
}

std::unique_ptr<juce::XmlElement> PatchDocument::createChannelElement(Locked& locked, int slot,
                                                                      int channel) const
{
    auto element = std::make_unique<juce::XmlElement>(Format::channelTag);
    // Setting the channel number first puts presetPath at position 1, where readHostState and
    // readCurrentProgram look for it.
    element->setAttribute(Format::channelNumber.name, channel);
    element->setAttribute(Format::presetPath.name,
                          locked.slot(slot).presetPaths[static_cast<size_t>(channel)]);
    addValueElementsLocked(*element, locked, slot, channel);
    return element;
}

juce::XmlElement PatchDocument::createPatchXml(bool forPresetFile)
{
    auto root = createRoot();
    auto properties = createPropertiesElement();

    bank_.withLock(
        [&](Locked& locked)
        {
            const int current = locked.currentProgram();
            if (forPresetFile)
            {
                // A preset file holds only the live channel's values, written straight into
                // Properties with no slot, channel or activePreset element.
                const int live = ProgramSlot::sanitiseChannel(locked.currentSlot().activeChannel);
                addValueElementsLocked(*properties, locked, current, live);
                return;
            }

            // Set after the three common attributes so that it lands at position 3, where
            // readHostState reads it.
            properties->setAttribute(Format::activePreset.name, current);
            for (int slot = 0; slot < ProgramBank::numPrograms; ++slot)
            {
                auto slotElement = std::make_unique<juce::XmlElement>(Format::slotTag);
                slotElement->setAttribute(Format::slotNumber.name, slot);
                // Written as stored; the preset-file path above passes its channel through
                // sanitiseChannel first.
                slotElement->setAttribute(Format::slotActiveChannel.name, locked.slot(slot).activeChannel);
                for (int channel = 0; channel < ProgramBank::numChannels; ++channel)
                    slotElement->addChildElement(createChannelElement(locked, slot, channel).release());
                properties->addChildElement(slotElement.release());
            }
        });
    root.addChildElement(properties.release());

    if (!forPresetFile)
    {
        auto view = createSettingElement(Format::viewSettingId);
        // Editor settings go only into host state, after Properties, with the view written as 1 or
        // 0.
        view->setAttribute(Format::valueAttribute, editor_.settingsPanelVisible_ ? "1" : "0");
        root.addChildElement(view.release());

        // Only a scale an editor showed or a host state brought: without one, the instance
        // restored from this state opens its editor at the user's default size, as a new one does.
        if (editor_.guiScale_.isKnown())
        {
            auto scale = createSettingElement(Format::scaleSettingId);
            scale->setAttribute(Format::valueAttribute, static_cast<double>(editor_.guiScale_.load()));
            root.addChildElement(scale.release());
        }
    }
    return root;
}

juce::XmlElement PatchDocument::createCurrentProgramXml()
{
    auto root = createRoot();
    auto properties = createPropertiesElement();

    bank_.withLock(
        [&](Locked& locked)
        {
            const int current = locked.currentProgram();
            // Lands at position 3, after the common attributes, where readCurrentProgram reads it.
            properties->setAttribute(Format::currentActiveChannel.name, locked.currentSlot().activeChannel);
            for (int channel = 0; channel < ProgramBank::numChannels; ++channel)
                properties->addChildElement(createChannelElement(locked, current, channel).release());
        });
    root.addChildElement(properties.release());
    return root;
}

void PatchDocument::addValueElements(juce::XmlElement& parent, int slot, int channel)
{
    for (size_t position = 0; position < infos_.size(); ++position)
    {
        const auto& info = infos_[position];
        // Passes each info's own maximum and integer flag, so each value is encoded the way
        // createPatchXml encodes it.
        addValueElement(parent, slot, channel, static_cast<int>(position), info.maxValue, info.isInteger);
    }
}

void PatchDocument::addValueElement(juce::XmlElement& parent, int slot, int channel, int index, int maxValue,
                                    bool isInteger)
{
    // An invalid slot, channel or index adds nothing.
    if (!ProgramBank::isValidProgram(slot) || !ProgramBank::isValidChannel(channel) ||
        !ProgramBank::isValidParameter(index))
        return;

    // The info is copied, so the caller's maximum and integer flag change only this element's
    // encoding, not infos_.
    ParameterInfo encoding = infos_[static_cast<size_t>(index)];
    encoding.maxValue = maxValue;
    encoding.isInteger = isInteger;
    const float value = bank_.getValue(slot, channel, index);
    parent.addChildElement(createValueElement(encoding, value).release());
}

//==============================================================================
// Reading.

PatchLoadResult PatchDocument::applyPatchXml(const juce::XmlElement* xml, bool isPresetFile)
{
    if (xml == nullptr)
        return PatchLoadResult::notAPatch;

    // Editor settings are read before the bank change. A host state whose root has another tag is
    // left unread but still reports stateRestored.
    if (!isPresetFile)
    {
        if (xml->hasTagName(Format::rootTag))
        {
            readEditorSettings(*xml);
            bank_.runBulkChange([&](Locked& locked) { readHostState(*xml, locked); });
        }
        return PatchLoadResult::stateRestored;
    }

    if (!xml->hasTagName(Format::rootTag))
        return PatchLoadResult::notAPatch;

    const auto* properties = firstPropertiesElement(*xml);
    if (properties == nullptr)
        return PatchLoadResult::notAPatch;

    // Compares whatever attribute sits at position 0, so a file from another product is refused
    // before any value is applied.
    if (attributeOf(*properties, Format::productId) != Format::productIdentifier)
        return PatchLoadResult::wrongProduct;

    // Values are applied before the version check, so a preset from a newer version is still
    // loaded and the result only reports it.
    bank_.runParameterChange([&](Locked&)
                             { applyValueElementsToParameters(firstChildElement(*properties)); });

    // "1.0" reads as 1.0 and gives presetApplied, while "1.1" gives presetFromNewerVersion; a
    // missing or unreadable version reads as 0 and counts as readable.
    const double version = attributeOf(*properties, Format::presetVersionId).getDoubleValue();
    return version > Format::newestReadablePresetVersion ? PatchLoadResult::presetFromNewerVersion
                                                         : PatchLoadResult::presetApplied;
}

void PatchDocument::readHostState(const juce::XmlElement& xml, Locked& locked)
{
    // If no slot and channel match activePreset, slot 0 and channel 0 become current.
    int selectedSlot = 0;
    int selectedChannel = 0;

    forEachPropertiesElement(xml,
                             [&](const juce::XmlElement& properties)
                             {
                                 // Read separately from each Properties element. slotIndex
                                 // restarts at 0 for each one, so a later Properties element
                                 // overwrites the slots of an earlier one.
                                 const int activePreset =
                                     attributeOf(properties, Format::activePreset).getIntValue();

                                 // Slots and channels go by position. Anything beyond twelve slots of two
                                 // channels is ignored, and a channel number other than 0 or 1 is never
                                 // stored.
                                 int slotIndex = 0;
                                 for (auto* slotElement = firstChildElement(properties);
                                      slotElement != nullptr && slotIndex < ProgramBank::numPrograms;
                                      slotElement = nextElement(slotElement), ++slotIndex)
                                 {
                                     auto& slot = locked.slot(slotIndex);
                                     const int activeChannel =
                                         attributeOf(*slotElement, Format::slotActiveChannel).getIntValue();
                                     slot.activeChannel = ProgramSlot::sanitiseChannel(activeChannel);

                                     int channelIndex = 0;
                                     for (auto* channel = firstChildElement(*slotElement);
                                          channel != nullptr && channelIndex < ProgramBank::numChannels;
                                          channel = nextElement(channel), ++channelIndex)
                                     {
                                         slot.presetPaths[static_cast<size_t>(channelIndex)] =
                                             attributeOf(*channel, Format::presetPath);
                                         // Compares the raw attribute rather than the sanitised
                                         // channel, so only an activeChannel equal to this
                                         // position selects it.
                                         if (activePreset == slotIndex && activeChannel == channelIndex)
                                         {
                                             selectedSlot = slotIndex;
                                             selectedChannel = channelIndex;
                                         }
                                         // Values missing from the channel keep what the slot
                                         // already held.
                                         decodeValuesInto(firstChildElement(*channel),
                                                          slot.values[static_cast<size_t>(channelIndex)]);
                                     }
                                 }
                             });

    // Runs once, after every Properties element has been read, so the last match found is the one
    // used.
    locked.makeProgramCurrent(selectedSlot);
    locked.makeChannelLive(selectedChannel);
}

void PatchDocument::readEditorSettings(const juce::XmlElement& xml)
{
    if (auto* view = xml.getChildByAttribute(Format::idAttribute, Format::viewSettingId))
        editor_.settingsPanelVisible_ = view->getBoolAttribute(Format::valueAttribute, false);

    // The scale is kept as stored, whatever number it is: the editor limits it to the sizes it
    // offers when it uses it (a stored 0 opens at the default size, not the smallest). Only a
    // value that is not a number is refused; one beyond a float's range is kept as its largest.
    if (auto* scale = xml.getChildByAttribute(Format::idAttribute, Format::scaleSettingId))
        if (scale->hasAttribute(Format::valueAttribute))
        {
            const double value = scale->getDoubleAttribute(Format::valueAttribute, 0.0);
            constexpr auto largest = static_cast<double>(std::numeric_limits<float>::max());
            if (std::isfinite(value))
                editor_.guiScale_ = static_cast<float>(juce::jlimit(-largest, largest, value));
        }
}

void PatchDocument::decodeValuesInto(const juce::XmlElement* firstValue, ProgramBank::Values& values) const
{
    for (auto* element = firstElement(firstValue); element != nullptr; element = nextElement(element))
    {
        // A property name that no parameter has is skipped. A name given twice is decoded twice,
        // and the later value wins.
        const int index = findParameter(attributeOf(*element, Format::property));
        if (index < 0)
            continue;

        // A value the codec cannot decode leaves the stored one unchanged.
        if (const auto value =
                PatchXmlCodec::decodeValue(infos_[static_cast<size_t>(index)], element->getAllSubText()))
            values[static_cast<size_t>(index)] = *value;
    }
}

void PatchDocument::applyValueElementsToParameters(const juce::XmlElement* firstValue)
{
    for (auto* element = firstElement(firstValue); element != nullptr; element = nextElement(element))
    {
        const int index = findParameter(attributeOf(*element, Format::property));
        if (index < 0)
            continue;

        // Each value goes through setValueNotifyingHost, so the host hears every change;
        // parameters_ must share the order of infos_.
        if (const auto value =
                PatchXmlCodec::decodeValue(infos_[static_cast<size_t>(index)], element->getAllSubText()))
            parameters_[static_cast<size_t>(index)]->setValueNotifyingHost(*value);
    }
}

void PatchDocument::applyValueElementsToSlot(const juce::XmlElement* firstValue, int slot, int channel)
{
    // An invalid slot or channel changes nothing.
    if (!ProgramBank::isValidProgram(slot) || !ProgramBank::isValidChannel(channel))
        return;

    bank_.withLock([&](Locked& locked)
                   { decodeValuesInto(firstValue, locked.slot(slot).values[static_cast<size_t>(channel)]); });
}

bool PatchDocument::differsFromPatch(const juce::XmlElement* xml)
{
    // A null document or one with another root counts as no difference.
    if (xml == nullptr || !xml->hasTagName(Format::rootTag))
        return false;

    // The live values are taken once, before the walk, and every file value is compared with this
    // copy.
    const auto live = bank_.getLiveValues();
    bool differs = false;

    forEachPropertiesElement(*xml,
                             [&](const juce::XmlElement& properties)
                             {
                                 for (auto* element = firstChildElement(properties);
                                      element != nullptr && !differs; element = nextElement(element))
                                 {
                                     const int index = findParameter(attributeOf(*element, Format::property));
                                     if (index < 0)
                                         continue;

                                     const auto& info = infos_[static_cast<size_t>(index)];
                                     float stored = live[static_cast<size_t>(index)];
                                     float fileValue = 0.0f;
                                     const auto text = element->getAllSubText();

                                     if (info.maxValue == 0)
                                     {
                                         // For a switch, a stored 0.7 counts as on (1), and a file
                                         // text of "true" gives 1, so the two match; any other
                                         // text means off.
                                         fileValue = text.trim() == "true" ? 1.0f : 0.0f;
                                         if (stored > 0.0f)
                                             stored = 1.0f;
                                     }
                                     else if (info.maxValue > 0)
                                     {
                                         // Compared as loading would apply it: a value that is not finite is
                                         // never loaded, one outside 0..1 is loaded limited.
                                         fileValue = text.getFloatValue() / static_cast<float>(info.maxValue);
                                         if (!std::isfinite(fileValue))
                                             continue;
                                         fileValue = juce::jlimit(0.0f, 1.0f, fileValue);
                                     }

                                     // Differences below 0.00001 count as equal.
                                     differs = std::abs(stored - fileValue) >= 0.00001f;
                                 }
                             });

    return differs;
}

bool PatchDocument::applyCurrentProgramXml(const juce::XmlElement& xml)
{
    // Any other root is refused and nothing changes.
    if (!xml.hasTagName(Format::rootTag))
        return false;

    bank_.runBulkChange([&](Locked& locked) { readCurrentProgram(xml, locked); });
    return true;
}

void PatchDocument::readCurrentProgram(const juce::XmlElement& xml, Locked& locked)
{
    auto& slot = locked.currentSlot();

    // The channel count runs across all "Properties" elements; only the first two channels exist.
    int channelIndex = 0;
    forEachPropertiesElement(
        xml,
        [&](const juce::XmlElement& properties)
        {
            // Called once per Properties element, so the last one's activeChannel is the one that
            // stays, and the raw number is passed on unchecked.
            locked.makeChannelLive(attributeOf(properties, Format::currentActiveChannel).getIntValue());

            for (auto* channel = firstChildElement(properties); channel != nullptr;
                 channel = nextElement(channel), ++channelIndex)
            {
                // Uses continue rather than break, so the count keeps rising across later
                // Properties elements and every channel past the second is ignored.
                if (channelIndex >= ProgramBank::numChannels)
                    continue;

                slot.presetPaths[static_cast<size_t>(channelIndex)] =
                    attributeOf(*channel, Format::presetPath);
                decodeValuesInto(firstChildElement(*channel), slot.values[static_cast<size_t>(channelIndex)]);
            }
        });
}

void PatchDocument::findStoredValueByName(const juce::XmlElement& valueElement, int& maxValue,
                                          float& storedValue)
{
    const int index = findParameter(attributeOf(valueElement, Format::property));
    // An unknown name leaves both outputs as the caller set them.
    if (index < 0)
        return;

    storedValue = bank_.getLiveValue(index);
    maxValue = infos_[static_cast<size_t>(index)].maxValue;
}

void PatchDocument::loadIntoAllSlots(const juce::XmlElement* preset, const juce::String& fileName,
                                     const ProgramBank::Values& initialValues,
                                     const juce::String& initialPath)
{
    bank_.withLock(
        [&](Locked& locked)
        {
            // Slot 0 becomes current whether or not the preset is a patch.
            locked.makeProgramCurrent(0);

            // When it is not a patch, each slot's channel A values, path and active channel stay
            // as they were.
            if (preset != nullptr && preset->hasTagName(Format::rootTag))
            {
                for (int slot = 0; slot < ProgramBank::numPrograms; ++slot)
                {
                    locked.slot(slot).activeChannel = 0;
                    locked.slot(slot).presetPaths[0] = fileName;
                }

                forEachPropertiesElement(*preset,
                                         [&](const juce::XmlElement& properties)
                                         {
                                             // Each Properties element is decoded into every
                                             // slot's channel A, so all slots start out equal;
                                             // values missing from the file keep their old ones.
                                             for (int slot = 0; slot < ProgramBank::numPrograms; ++slot)
                                                 decodeValuesInto(firstChildElement(properties),
                                                                  locked.slot(slot).values[0]);
                                         });
            }

            // Runs after channel A is filled and before any channel B is reset.
            locked.setParametersQuietly();

            for (int slot = 0; slot < ProgramBank::numPrograms; ++slot)
            {
                locked.slot(slot).presetPaths[1] = initialPath;
                // Channel B is reset in every slot, whether or not the preset loaded.
                locked.slot(slot).values[1] = initialValues;
            }
        });
}
