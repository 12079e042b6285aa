#pragma once

#include "product/PatchXmlNames.h"

// The names of the patch XML: the one format of host state, current-program chunk and preset
// files. Readers take several attributes by their position, so each attribute is named here
// with the position the writers give it; the order of the writers' calls must follow it.
struct PatchFormat
{
    struct Attribute
    {
        const char* name;
        int position;
    };

    static constexpr const char* productName = "Fondrel Cavindel";
    // Written as "deviceProductID" and compared on preset load.
    static constexpr const char* productIdentifier = CAVINDEL_BUNDLE_ID;
    static constexpr const char* formatVersion = "1.0";
    static constexpr const char* deviceVersion = "1.0.0";
    static constexpr const char* presetVersion = "1.0";
    // A preset above this version was made by a newer product.
    static constexpr double newestReadablePresetVersion = 1.0;

    static constexpr const char* rootTag = "zemviaPatch";
    static constexpr const char* deviceNameTag = "DeviceName";
    static constexpr const char* propertiesTag = "Properties";
    static constexpr const char* slotTag = "Preset";
    static constexpr const char* channelTag = "Channel";
    static constexpr const char* valueTag = "Value";
    static constexpr const char* miscellaneousTag = Zemvia::PatchXmlNames::miscellaneousTag;

    // The root.
    static constexpr Attribute version{"version", 0};

    // "Properties": three attributes common to every document, then one that depends on it.
    static constexpr Attribute productId{"deviceProductID", 0};
    static constexpr Attribute deviceVersionId{"deviceVersion", 1};
    static constexpr Attribute presetVersionId{"presetVersion", 2};
    static constexpr Attribute activePreset{"activePreset", 3};          // host state
    static constexpr Attribute currentActiveChannel{"activeChannel", 3}; // current program

    // A slot ("Preset") of the host state.
    static constexpr Attribute slotNumber{"preset", 0};
    static constexpr Attribute slotActiveChannel{"activeChannel", 1};

    // A channel of a slot or of the current program.
    static constexpr Attribute channelNumber{"channel", 0};
    static constexpr Attribute presetPath{"presetPath", 1};

    // A Value element: the parameter's name, then the encoding.
    static constexpr Attribute property{"property", 0};
    static constexpr Attribute type{"type", 1};
    static constexpr const char* booleanType = "boolean";
    static constexpr const char* numberType = "number";

    // The editor settings after "Properties" in the host state, found by their "id".
    static constexpr const char* idAttribute = Zemvia::PatchXmlNames::idAttribute;
    static constexpr const char* valueAttribute = Zemvia::PatchXmlNames::valueAttribute;
    static constexpr const char* viewSettingId = Zemvia::PatchXmlNames::viewSettingId;
    static constexpr const char* scaleSettingId = Zemvia::PatchXmlNames::scaleSettingId;
};
