#pragma once

namespace Zemvia
{
// The texts of the patch XML that the GUI kit's constants name as well: the element that holds
// the editor's settings in the host state and the attributes and ids inside it. Defined once,
// here, for the processor's patch XML (PatchFormat) and the kit (GuiKitHeaderConstants).
struct PatchXmlNames
{
    static constexpr const char* miscellaneousTag = "MISCELLANEOUS";
    static constexpr const char* idAttribute = "id";
    static constexpr const char* valueAttribute = "value";
    static constexpr const char* viewSettingId = "VIEW";
    static constexpr const char* scaleSettingId = "SCALE";
};
} // namespace Zemvia
