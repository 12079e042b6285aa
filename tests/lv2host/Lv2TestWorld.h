#pragma once

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Debian's lilv with the built LV2 bundle loaded, as a host sees it: the plug-in, its fourteen
// parameters (patch:writable properties, by label), their defaults and the bundle's program
// presets. Also the host's URI map, which instances and states share.
class Lv2TestWorld
{
public:
    Lv2TestWorld();
    ~Lv2TestWorld();

    Lv2TestWorld(const Lv2TestWorld&) = delete;
    Lv2TestWorld& operator=(const Lv2TestWorld&) = delete;

    const LilvPlugin* plugin() const { return plugin_; }
    LilvWorld* world() const { return world_.get(); }

    LV2_URID map(const std::string& uri);
    const char* unmap(LV2_URID urid) const;
    LV2_URID_Map* mapFeature() { return &map_; }
    LV2_URID_Unmap* unmapFeature() { return &unmap_; }

    // The parameter's property URID by its label ("depth"), and the label of a property.
    LV2_URID property(const std::string& label);
    std::string label(LV2_URID property) const;
    // Label -> lv2:default of every parameter the plug-in declares writable.
    const std::map<std::string, float>& defaults() const { return defaults_; }

    // The program presets' URIs, in the bundle's order.
    std::vector<std::string> presets() const;

private:
    struct WorldDeleter
    {
        void operator()(LilvWorld* world) const { lilv_world_free(world); }
    };

    std::unique_ptr<LilvWorld, WorldDeleter> world_;
    const LilvPlugin* plugin_ = nullptr;
    std::map<std::string, LV2_URID> uris_;
    std::vector<std::string> byUrid_{""};
    std::map<std::string, std::string> propertyUris_;
    std::map<std::string, float> defaults_;
    LV2_URID_Map map_{this, mapUri};
    LV2_URID_Unmap unmap_{this, unmapUrid};

    static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri);
    static const char* unmapUrid(LV2_URID_Unmap_Handle handle, LV2_URID urid);
    void readParameters();
};
