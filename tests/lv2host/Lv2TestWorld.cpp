/*
 * Loads the built LV2 bundle into a new lilv world, finds the plug-in by its URI and collects the
 * label and lv2:default of each patch:writable property. The property, label and defaults lookups
 * are answered from the maps this fills. The object also serves as the host's URID map: map hands
 * out URIDs in order, unmap reverses them, and plug-in code reaches both through the static mapUri
 * and unmapUrid callbacks.
 */
#include "Lv2TestWorld.h"

#include "integration/BuiltBundles.h"

#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/presets/presets.h>

namespace
{
constexpr const char* rdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";

// A lilv node that frees itself.
struct Node
{
    explicit Node(LilvNode* node)
        : node(node)
    {
    }
    ~Node() { lilv_node_free(node); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    LilvNode* node;
};
} // namespace

Lv2TestWorld::Lv2TestWorld()
    : world_(lilv_world_new())
{
    // The bundle is given as a directory file URI, so a slash is added to the end of the path.
    const auto bundlePath = BuiltBundles::lv2Bundle().getFullPathName() + "/";
    Node bundle{lilv_new_file_uri(world_.get(), nullptr, bundlePath.toRawUTF8())};
    lilv_world_load_bundle(world_.get(), bundle.node);

    Node uri{lilv_new_uri(world_.get(), BuiltBundles::lv2Uri)};
    // If the bundle declares no plug-in with this URI, this returns null. The early return then
    // leaves plugin_ null and both maps empty, so property gives 0 and defaults is empty.
    plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_.get()), uri.node);
    if (plugin_ == nullptr)
        return;
    // lilv reads a plug-in's description only when asked for it.
    lilv_world_load_resource(world_.get(), uri.node);
    readParameters();
}

Lv2TestWorld::~Lv2TestWorld() = default;

LV2_URID Lv2TestWorld::map(const std::string& uri)
{
    const auto found = uris_.find(uri);
    if (found != uris_.end())
        return found->second;
    // A URID is a position in byUrid_. Index 0 holds the empty placeholder, so the first new URI
    // gets 1, the next gets 2, and a repeated URI gets its earlier URID back from uris_.
    byUrid_.push_back(uri);
    const auto urid = static_cast<LV2_URID>(byUrid_.size() - 1);
    uris_.emplace(uri, urid);
    return urid;
}

const char* Lv2TestWorld::unmap(LV2_URID urid) const
{
    return urid > 0 && urid < byUrid_.size() ? byUrid_[urid].c_str() : nullptr;
}

LV2_URID Lv2TestWorld::property(const std::string& label)
{
    const auto found = propertyUris_.find(label);
    return found != propertyUris_.end() ? map(found->second) : 0;
}

std::string Lv2TestWorld::label(LV2_URID property) const
{
    const auto* uri = unmap(property);
    for (const auto& [name, propertyUri] : propertyUris_)
        if (uri != nullptr && propertyUri == uri)
            return name;
    return {};
}

std::vector<std::string> Lv2TestWorld::presets() const
{
    std::vector<std::string> result;
    Node presetClass{lilv_new_uri(world_.get(), LV2_PRESETS__Preset)};
    auto* related = lilv_plugin_get_related(plugin_, presetClass.node);
    LILV_FOREACH(nodes, i, related)
    result.emplace_back(lilv_node_as_uri(lilv_nodes_get(related, i)));
    lilv_nodes_free(related);
    return result;
}

LV2_URID Lv2TestWorld::mapUri(LV2_URID_Map_Handle handle, const char* uri)
{
    // map_ and unmap_ carry this object as their handle, so the cast gets back the instance whose
    // tables the plug-in shares.
    return static_cast<Lv2TestWorld*>(handle)->map(uri);
}

const char* Lv2TestWorld::unmapUrid(LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    return static_cast<Lv2TestWorld*>(handle)->unmap(urid);
}

void Lv2TestWorld::readParameters()
{
    auto* world = world_.get();
    Node writable{lilv_new_uri(world, LV2_PATCH__writable)};
    Node labelPredicate{lilv_new_uri(world, rdfsLabel)};
    Node defaultPredicate{lilv_new_uri(world, LV2_CORE__default)};

    auto* properties = lilv_world_find_nodes(world, lilv_plugin_get_uri(plugin_), writable.node, nullptr);
    LILV_FOREACH(nodes, i, properties)
    {
        const auto* property = lilv_nodes_get(properties, i);
        Node name{lilv_world_get(world, property, labelPredicate.node, nullptr)};
        Node value{lilv_world_get(world, property, defaultPredicate.node, nullptr)};
        // A property without a label is skipped even when it has a default, because both maps are
        // keyed by label.
        if (name.node == nullptr)
            continue;
        propertyUris_[lilv_node_as_string(name.node)] = lilv_node_as_uri(property);
        if (value.node != nullptr)
            defaults_[lilv_node_as_string(name.node)] = lilv_node_as_float(value.node);
    }
    lilv_nodes_free(properties);
}
