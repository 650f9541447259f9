#include "corvane_editor/script_ui/snapshot/selection_snapshot.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/parent_index.hpp"
#include "corvane_editor/script_ui/snapshot/scene_snapshot.hpp"
#include "corvane_editor_core/animation/property_animation.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>

namespace corvane::editor::snapshot {
namespace {

using namespace document;
using editor_core::LayerItem;
using intent::reference_string;

void write_linked_instance(TableWriter& row, const Project& project, ComponentInstanceID id,
                           const ComponentInstance& instance) {
    row.set("component_state", "linked");
    row.set("component_instance", reference_string(id));
    row.set("component", reference_string(instance.component));
    if (const ComponentDefinition* definition = project.components->find(instance.component))
        row.set("component_name", definition->name);
    row.set("override_count", instance.style_overrides.size());
}

void write_entity_component(TableWriter& row, const Project& project, EntityID entity) {
    for (const auto& [id, instance] : *project.component_instances) {
        bool mapped = false, overridden = false;
        for (const auto& [content, copy] : instance.mapping.entities) {
            if (copy != entity) continue;
            mapped = true;
            overridden = overridden || instance.style_overrides.contains(content);
        }
        if (!mapped) continue;
        write_linked_instance(row, project, id, instance);
        row.set("has_style_override", overridden);
        return;
    }
}

void write_group_component(TableWriter& row, const Project& project, GroupID group) {
    for (const auto& [id, instance] : *project.component_instances) {
        const bool linked =
            instance.root_group == group ||
            std::ranges::any_of(instance.mapping.groups, [&](const auto& entry) { return entry.second == group; });
        if (!linked) continue;
        return write_linked_instance(row, project, id, instance);
    }
    row.set("component_state", "independent");
    row.set("override_count", 0);
}

void write_layer_item(TableWriter& row, const Scene& scene, const LayerItem& item) {
    const Project* project = scene.projects.find(item.project);
    row.set("kind", item.node.is_group() ? "group" : "entity");
    if (project) row.set("project", reference_string(item.project));
    if (const auto entity = item.node.entity()) {
        if (!project) return;
        if (project->entities.contains(*entity)) row.set("entity", reference_string(*entity));
        write_entity_component(row, *project, *entity);
        return;
    }
    if (!project) return;
    const GroupID group_id = *item.node.group();
    if (const Group* group = project->groups.find(group_id)) {
        row.set("group", reference_string(group_id));
        write_group_role(row, group->role);
        row.set("mask_count", group->masks.size());
    }
    write_group_component(row, *project, group_id);
}

void write_animation_properties(TableWriter& list, const Scene& scene, const editor_core::Selection& selection) {
    const auto layers = editor_core::selection_items_in_one_project(selection);
    if (!layers) return;
    const Project* project = scene.projects.find(layers->project);
    if (!project) return;
    const ParentIndex parents(*project);
    std::vector<HierarchyNode> unlocked;
    for (const HierarchyNode node : layers->nodes)
        if (!is_node_locked(*project, parents, node)) unlocked.push_back(node);
    for (const auto& [property, word] : editor_core::property_animation_kind_words)
        if (std::ranges::any_of(unlocked, [&](HierarchyNode node) {
                return editor_core::target_supports_property(*project, node, property);
            }))
            list.append(word);
}

} // namespace

void write_selection_item(TableWriter& row, const Scene& scene, const editor_core::SelectionItem& item) {
    std::visit(Overloaded{
                   [&](std::monostate) { row.set("kind", "none"); },
                   [&](ProjectID project) {
                       row.set("kind", "project");
                       row.set("project", project_reference_if_present(scene, project));
                   },
                   [&](MarkID mark) {
                       row.set("kind", "mark");
                       if (scene.marks.contains(mark)) row.set("mark", reference_string(mark));
                   },
                   [&](const LayerItem& layer) { write_layer_item(row, scene, layer); },
               },
               item);
}

void write_selection(TableWriter& table, const Scene& scene, const editor_core::Selection& selection) {
    write_selection_item(table, scene, editor_core::primary_item(selection));
    table.set_rows("items", selection, [&](TableWriter& row, const editor_core::SelectionItem& item) {
        write_selection_item(row, scene, item);
    });
    table.set("count", selection.size());
    table.set("animation_properties", [&](TableWriter& list) { write_animation_properties(list, scene, selection); });
}

void write_spatial_selection(TableWriter& table, const Scene& scene, const editor_core::SpatialSelection& selection) {
    std::visit(Overloaded{
                   [&](std::monostate) { table.set("kind", "none"); },
                   [&](const editor_core::SelectedCamera& camera) {
                       if (!scene.projects.contains(camera.project)) return table.set("kind", "none");
                       table.set("kind", "camera");
                       table.set("project", reference_string(camera.project));
                   },
                   [&](const editor_core::SelectedLight& light) {
                       const Project* project = scene.projects.find(light.project);
                       if (!project || !project->lights_3d.contains(light.light)) return table.set("kind", "none");
                       table.set("kind", "light");
                       table.set("project", reference_string(light.project));
                       table.set("light", reference_string(light.light));
                   },
               },
               selection);
}

} // namespace corvane::editor::snapshot
