#pragma once

#include "corvane_document/scene/scene.hpp"
#include "corvane_ui_script/lua/deferred_tables.hpp"
#include "corvane_ui_script/lua/table_writer.hpp"

#include <functional>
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

/// How a caller may show parts it kept of a project's table: `rows` adds one element of `entities`, and
/// `hierarchy` sets the `hierarchy` key; each is given a `build` that writes its part afresh.
struct ProjectPartWriters {
    std::function<void(TableWriter& list, document::EntityID, const document::Entity&,
                       const std::function<void(TableWriter&)>& build)>
        rows;
    std::function<void(TableWriter& project, const std::function<void(TableWriter&)>& build)> hierarchy;
};

/// One project table, in the order the panels expect: settings, 3D, components, fonts, instances, groups, entities,
/// and the layer tree. Without `parts`, everything is built. With `deferred`, the parts of an entity that panels read
/// only for a selected layer (its transform, its shape's geometry, fill and stroke, its 3D state and its effects) are
/// written when first read.
void write_project(TableWriter& table, document::ProjectID id, const document::Project& project,
                   const ProjectPartWriters* parts = nullptr, DeferredTables* deferred = nullptr);

/// The layer tree shows the same rows: the same roots, groups, and names, flags and kinds of entities.
bool same_hierarchy_rows(const document::Project& a, const document::Project& b);

/// The project's reference when the scene holds it, so that a key naming a deleted project is left out.
std::optional<std::string> project_reference_if_present(const document::Scene& scene, document::ProjectID id);

/// A project shows 3D content when its camera is on and at least one entity has a 3D state.
bool project_has_3d(const document::Project& project);

// The parts of a project table, each written into the table it is given.
/// The keys of an entity's row, which a row is made large enough for beforehand.
inline constexpr int entity_row_fields = 9;
/// `default_3d` is the table shown by every entity of the project that has no 3D state. With `deferred`, the row
/// holds its names, flags, kind and a default 3D state at once, and the rest when first read for it.
void write_entity(TableWriter& table, document::EntityID id, const document::Entity& entity,
                  const document::Project& project, const ui_script::LuaValue& default_3d,
                  DeferredTables* deferred = nullptr);
void write_entity_kind(TableWriter& table, const document::EntityKind& kind, DeferredTables* deferred = nullptr);
void write_effect(TableWriter& table, const document::WireEffectInstance& effect);
void write_group(TableWriter& table, document::GroupID id, const document::Group& group);
void write_component_list(TableWriter& list, const document::Project& project);
void write_component_instance_list(TableWriter& list, const document::Project& project);
/// The layer tree: the roots, then groups and entities that no root reaches. Each node appears at most once, so a
/// cycle ends at its first repetition, and the walk keeps its own stack, so depth costs no call stack.
/// `project_reference` is the project's reference string, which every row repeats.
struct TreeTables {
    /// The project's `entities` list, whose rows' ids the entity rows of the tree repeat.
    const ui_script::LuaValue* entity_rows = nullptr;
    /// The empty list of children that every entity row shows; without it each row has a list of its own.
    const ui_script::LuaValue* no_children = nullptr;
};
void write_hierarchy(TableWriter& list, const ui_script::LuaValue& project_reference, const document::Project& project,
                     const TreeTables& shown = {});
/// `role` and `text_motion_eligible`; with text-motion units also their source and granularity.
void write_group_role(TableWriter& table, const document::GroupRole& role);

void write_camera_3d(TableWriter& table, const document::Camera3d& camera);
void write_render_settings_3d(TableWriter& table, const document::RenderSettings3d& settings);
void write_light_list(TableWriter& list, const document::LightMap& lights);
/// From the entity's 3D state, or the defaults of an entity without one (`enabled` false).
void write_entity_3d(TableWriter& table, const document::Entity3d* state);

} // namespace corvane::editor::snapshot
