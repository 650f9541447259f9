#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/project.hpp"

// Creating projects and marks, picking a project, an entity, the 3D camera or a light, and a project's name, size and
// background.

namespace corvane::editor {

inline constexpr std::size_t max_name_bytes = 1024;
inline constexpr float max_project_side = 16384;
/// The space between a new project and the one furthest right.
inline constexpr float new_project_gap = 80;
inline constexpr document::Size new_project_size{420, 260};

/// Not blank once trimmed, and at most 1024 bytes as sent.
bool is_valid_name(std::string_view name);
/// Both sides finite, within 1..=16384.
bool is_valid_project_size(float width, float height);
/// Right of the project whose frame reaches furthest right, top edges aligned; the origin on an empty board.
document::Position new_project_corner(const document::Scene& scene);
/// `wanted` when a frame of `size` there covers no project's frame; otherwise the first place further right, on the
/// same top, that covers none, `new_project_gap` past the frames in the way.
document::Position free_project_corner(const document::Scene& scene, document::Position wanted, document::Size size);

void handle(const intent::CreateProject&, EditContext& edit);
void handle(const intent::CreateProjectWithSize& intent, EditContext& edit);
void handle(const intent::CreateMark&, EditContext& edit);
void handle(const intent::SelectProject& intent, EditContext& edit);
void handle(const intent::SelectEntity& intent, EditContext& edit);
void handle(const intent::SelectCamera3d& intent, EditContext& edit);
void handle(const intent::SelectLight3d& intent, EditContext& edit);
void handle(const intent::SetProjectName& intent, EditContext& edit);
void handle(const intent::SetProjectSize& intent, EditContext& edit);
void handle(const intent::SetProjectBackground& intent, EditContext& edit);

} // namespace corvane::editor
