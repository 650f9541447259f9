#include "corvane_document/project/instance_validation.hpp"

#include "corvane_document/project/record_ids.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <algorithm>
#include <unordered_map>

namespace corvane::document {
namespace {

template <class ID>
std::optional<HierarchyNode> copy_of(ID id, const IdMapping<ID>& mapping) {
    const ID* copy = mapping.find(id);
    return copy ? std::optional<HierarchyNode>(*copy) : std::nullopt;
}

bool maps_roots(const FragmentImport& mapping, const std::vector<HierarchyNode>& roots) {
    return std::ranges::equal(roots, mapping.roots, [&](HierarchyNode root, HierarchyNode copy) {
        return copy ==
               (root.is_entity() ? copy_of(*root.entity(), mapping.entities) : copy_of(*root.group(), mapping.groups));
    });
}

/// The mapping takes exactly the ids of `sources`, each to a different id of `copies`.
template <class ID>
bool maps_one_to_one(const IdMapping<ID>& mapping, const std::unordered_set<ID>& sources,
                     const std::unordered_set<ID>& copies) {
    std::unordered_set<ID> taken;
    return mapping.size() == sources.size() && std::ranges::all_of(mapping, [&](const auto& entry) {
               const auto& [source, copy] = entry;
               return sources.contains(source) && copies.contains(copy) && taken.insert(copy).second;
           });
}

bool maps_every_id(const FragmentImport& mapping, const RecordIds& content, const RecordIds& project) {
    return maps_one_to_one(mapping.entities, content.entities, project.entities) &&
           maps_one_to_one(mapping.groups, content.groups, project.groups) &&
           maps_one_to_one(mapping.effects, content.effects, project.effects) &&
           maps_one_to_one(mapping.masks, content.masks, project.masks) &&
           maps_one_to_one(mapping.animations, content.animations, project.animations) &&
           maps_one_to_one(mapping.tracks, content.tracks, project.tracks) &&
           maps_one_to_one(mapping.keyframes, content.keyframes, project.keyframes) &&
           maps_one_to_one(mapping.cohorts, content.cohorts, project.cohorts) &&
           maps_one_to_one(mapping.media_tracks, content.media_tracks, project.media_tracks);
}

bool has_valid_overrides(const ComponentInstance& instance) {
    return std::ranges::all_of(instance.style_overrides, [&](const auto& entry) {
        const auto& [entity, style] = entry;
        return instance.mapping.entities.contains(entity) && validate_component_style_override(style);
    });
}

} // namespace

bool validate_component_style_override(const ComponentStyleOverride& style) {
    if (style.fill && style.fill->value && !validate_wire_fill(*style.fill->value)) return false;
    // The whole stroke is checked, because opening a file checks all of it.
    if (style.stroke && style.stroke->value && !validate_stroke(*style.stroke->value)) return false;
    return !style.opacity || in_unit_range(*style.opacity);
}

Result<void, BrokenInstance> validate_component_instances(const Project& project) {
    if (project.component_instances->empty()) return {};
    const RecordIds project_ids = collect_record_ids(project);
    std::unordered_map<ComponentID, RecordIds> content_ids;
    for (const auto& [id, definition] : *project.components)
        content_ids.emplace(id, collect_record_ids(definition.content));

    std::unordered_set<GroupID> root_groups;
    for (const auto& [id, instance] : *project.component_instances) {
        const ComponentDefinition* definition = project.components->find(instance.component);
        if (!definition) return fail(BrokenInstance{id, instance.component});
        const Group* root = project.groups.find(instance.root_group);
        const bool intact = root && root_groups.insert(instance.root_group).second &&
                            maps_roots(instance.mapping, definition->content.roots) &&
                            root->children == instance.mapping.roots && has_valid_overrides(instance) &&
                            maps_every_id(instance.mapping, content_ids.at(instance.component), project_ids);
        if (!intact) return fail(BrokenInstance{id});
    }
    return {};
}

} // namespace corvane::document
