#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"

#include <optional>
#include <string_view>

// The objects that property edits address, shared by the handler families of new objects, properties and effects.

namespace corvane::editor {

/// The primary selected entity, as the frame's earlier commands leave it. The pointers stay good until the next
/// command is appended.
struct EntityTarget {
    document::ProjectID project;
    document::EntityID entity;
    const document::Project* project_record = nullptr;
    const document::Entity* entity_record = nullptr;
};

/// The references name exactly the primary item of the selection, and both the project and the entity exist.
std::optional<EntityTarget> selected_entity(EditContext& edit, std::string_view project, std::string_view entity);

/// The project of the primary item when that is a project, entity or group item and the project exists in `scene`.
std::optional<document::ProjectID> selected_project(const EditorApplication& app, const document::Scene& scene);

/// The selected project, else the last project of the scene.
std::optional<document::ProjectID> selected_or_last_project(const EditorApplication& app, const document::Scene& scene);

/// Each channel finite and within 0..1.
bool is_unit_color(const document::Color& color);
/// Finite and within `low`..`high`.
bool in_range(double value, double low, double high);

/// Replaces the selection with one item, which becomes the primary one.
void select_only(EditorApplication& app, const editor_core::SelectionItem& item);

} // namespace corvane::editor
