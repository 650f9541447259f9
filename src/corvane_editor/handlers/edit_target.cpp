#include "corvane_editor/handlers/edit_target.hpp"

#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <cmath>

namespace corvane::editor {

using namespace document;

std::optional<EntityTarget> selected_entity(EditContext& edit, std::string_view project, std::string_view entity) {
    const auto project_id = parse_project_reference(project);
    const auto entity_id = intent::parse_reference<EntityID>(entity);
    if (!project_id || !entity_id) return std::nullopt;
    const editor_core::SelectionItem wanted = editor_core::LayerItem{*project_id, *entity_id};
    if (editor_core::primary_item(edit.app.selection) != wanted) return std::nullopt;
    const Project* record = edit.projected_project(*project_id);
    const Entity* entity_record = record ? record->entities.find(*entity_id) : nullptr;
    if (!entity_record) return std::nullopt;
    return EntityTarget{*project_id, *entity_id, record, entity_record};
}

std::optional<ProjectID> selected_project(const EditorApplication& app, const Scene& scene) {
    const auto id = editor_core::project_of(editor_core::primary_item(app.selection));
    if (!id || !scene.projects.contains(*id)) return std::nullopt;
    return id;
}

std::optional<ProjectID> selected_or_last_project(const EditorApplication& app, const Scene& scene) {
    if (const auto id = selected_project(app, scene)) return id;
    if (scene.projects.empty()) return std::nullopt;
    return scene.projects.keys().back();
}

bool is_unit_color(const Color& color) {
    return in_range(color.r, 0, 1) && in_range(color.g, 0, 1) && in_range(color.b, 0, 1) && in_range(color.a, 0, 1);
}

bool in_range(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

void select_only(EditorApplication& app, const editor_core::SelectionItem& item) {
    app.selection.clear();
    editor_core::select_item(app.selection, item);
}

} // namespace corvane::editor
