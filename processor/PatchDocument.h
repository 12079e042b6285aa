#pragma once

#include "EditorSharedState.h"
#include "ParameterInfo.h"
#include "PatchLoadResult.h"
#include "ProgramBank.h"

#include <juce_core/juce_core.h>

#include <vector>

// Builds the patch XML documents (host state, current program, preset file) from the program
// slots, and applies parsed documents to the slots and the parameters. Values are written from
// and compared with the slots, never the framework parameters.
class PatchDocument
{
public:
    PatchDocument(ProgramBank& bank, const std::vector<ParameterInfo>& infos,
                  const ProgramBank::Parameters& parameters, EditorSharedState& editor);

    // Writing.
    juce::XmlElement createPatchXml(bool forPresetFile);
    juce::XmlElement createCurrentProgramXml();
    void addValueElements(juce::XmlElement& parent, int slot, int channel);
    void addValueElement(juce::XmlElement& parent, int slot, int channel, int index, int maxValue,
                         bool isInteger);

    // Reading.
    PatchLoadResult applyPatchXml(const juce::XmlElement* xml, bool isPresetFile);
    void applyValueElementsToParameters(const juce::XmlElement* firstValue);
    void applyValueElementsToSlot(const juce::XmlElement* firstValue, int slot, int channel);
    bool differsFromPatch(const juce::XmlElement* xml);
    bool applyCurrentProgramXml(const juce::XmlElement& xml);
    void findStoredValueByName(const juce::XmlElement& valueElement, int& maxValue, float& storedValue);

    // Channel A of every slot from one preset document (nothing when it is not a patch), every
    // channel B back to the initial values; slot 0, channel A becomes live without telling the
    // host.
    void loadIntoAllSlots(const juce::XmlElement* preset, const juce::String& fileName,
                          const ProgramBank::Values& initialValues, const juce::String& initialPath);

private:
    using Locked = ProgramBank::Locked;

    int findParameter(const juce::String& name) const;
    std::unique_ptr<juce::XmlElement> createValueElement(const ParameterInfo& encoding, float value) const;
    void addValueElementsLocked(juce::XmlElement& parent, Locked& locked, int slot, int channel) const;
    std::unique_ptr<juce::XmlElement> createChannelElement(Locked& locked, int slot, int channel) const;
    void decodeValuesInto(const juce::XmlElement* firstValue, ProgramBank::Values& values) const;
    void readHostState(const juce::XmlElement& xml, Locked& locked);
    void readEditorSettings(const juce::XmlElement& xml);
    void readCurrentProgram(const juce::XmlElement& xml, Locked& locked);

    ProgramBank& bank_;
    const std::vector<ParameterInfo>& infos_;
    const ProgramBank::Parameters& parameters_;
    EditorSharedState& editor_;

    JUCE_DECLARE_NON_COPYABLE(PatchDocument)
};
