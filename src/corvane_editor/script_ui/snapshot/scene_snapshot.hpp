#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_ui_script/lua/deferred_tables.hpp"
#include "corvane_ui_script/lua/lazy_list.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The scene as the panels read it: every project with its settings, content and 3D state, and every mark. Ids are
// reference strings; a font is named by its content id.
namespace corvane::editor::snapshot {

using ui_script::DeferredTables;
using ui_script::TableWriter;

/// `projects` and `marks`, each in map order. `write_project` fills one element of `projects`.
void write_scene(TableWriter& scene, const document::Scene& source);
void write_marks(TableWriter& list, const document::MarkMap& marks);

/// How a caller may show a part it kept of a project's table: `layers` sets the `layers` key to the list that `push`
/// pushes, or to one it kept.
struct ProjectPartWriters {
    std::function<void(TableWriter& project, const std::function<ui_script::LuaValue()>& push)> layers;
};

/// One project table, in the order the panels expect: settings, 3D, components, fonts, instances, groups, entities,
/// the layer tree, and the layers as the layers panel lists them. With `deferred`, the entities and the layers are
/// lists whose rows are written when first read, and the layer tree fills itself when first read, all from `shared`
/// (a copy of `project`, made here when null); without it, everything is written at once.
void write_project(TableWriter& table, document::ProjectID id, const document::Project& project,
                   const ProjectPartWriters* parts = nullptr, DeferredTables* deferred = nullptr,
                   std::shared_ptr<const document::Project> shared = nullptr);

/// The layer tree shows the same rows: the same roots, groups, and names, flags and kinds of entities.
bool same_hierarchy_rows(const document::Project& a, const document::Project& b);

/// The project's reference when the scene holds it, so that a key naming a deleted project is left out.
std::optional<std::string> project_reference_if_present(const document::Scene& scene, document::ProjectID id);

/// A project shows 3D content when its camera is on and at least one entity has a 3D state.
bool project_has_3d(const document::Project& project);

// The parts of a project table, each written into the table it is given.
/// `default_3d` is the table shown by every entity of the project that has no 3D state; without one, such an entity
/// gets a table of its own.
void write_entity(TableWriter& table, document::EntityID id, const document::Entity& entity,
                  const document::Project& project, const ui_script::LuaValue* default_3d = nullptr);
void write_entity_kind(TableWriter& table, const document::EntityKind& kind);
void write_effect(TableWriter& table, const document::WireEffectInstance& effect);
void write_group(TableWriter& table, document::GroupID id, const document::Group& group);
void write_component_list(TableWriter& list, const document::Project& project);
void write_component_instance_list(TableWriter& list, const document::Project& project);
/// The layer tree: the roots, then groups and entities that no root reaches. Each node appears at most once, so a
/// cycle ends at its first repetition, and the walk keeps its own stack, so depth costs no call stack.
/// `project_reference` is the project's reference string, which every row repeats.
void write_hierarchy(TableWriter& list, const ui_script::LuaValue& project_reference, const document::Project& project);

/// The rows of the layers panel: every layer of the tree, depth first and the last of each list of children first,
/// as the panel shows the top-most layer first. A row holds the layer's `id`, `kind`, `name`, `detail` (an entity's
/// kind), `visible`, `locked`, its `depth` (1 for a layer at the top), `child_count`, `descendants` (the rows below
/// it that belong to it), `last` (the last of its list in that order) and `guides` (for each enclosing layer from the
/// top, whether a row of its list follows it). Each node appears once, as in the layer tree.
std::shared_ptr<const ui_script::LazyRows> layer_rows(std::shared_ptr<const document::Project> project);
/// `role` and `text_motion_eligible`; with text-motion units also their source and granularity.
void write_group_role(TableWriter& table, const document::GroupRole& role);

void write_camera_3d(TableWriter& table, const document::Camera3d& camera);
void write_render_settings_3d(TableWriter& table, const document::RenderSettings3d& settings);
void write_light_list(TableWriter& list, const document::LightMap& lights);
/// From the entity's 3D state, or the defaults of an entity without one (`enabled` false).
void write_entity_3d(TableWriter& table, const document::Entity3d* state);

} // namespace corvane::editor::snapshot
