#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_intent/application.hpp"
#include "corvane_intent/preset.hpp"

// How the editor works: the history's own commands, the mode, the tool, the 3D view's settings, the theme, the
// language, the window and the hub.

namespace corvane::editor {

void handle(const intent::Undo&, EditContext& edit);
void handle(const intent::Redo&, EditContext& edit);
void handle(const intent::CommitEdit&, EditContext& edit);
void handle(const intent::SetTool& intent, EditContext& edit);
void handle(const intent::SetSpatialGizmoMode& intent, EditContext& edit);
void handle(const intent::SetSpatialTransformSpace& intent, EditContext& edit);
void handle(const intent::SetSpatialHelpersVisible& intent, EditContext& edit);
void handle(const intent::SetEditorMode& intent, EditContext& edit);
void handle(const intent::ToggleTheme&, EditContext& edit);
void handle(const intent::SetLanguage& intent, EditContext& edit);
void handle(const intent::StartWindowDrag&, EditContext& edit);
void handle(const intent::ShowProjectHub&, EditContext& edit);
void handle(const intent::HideProjectHub&, EditContext& edit);
void handle(const intent::BeginAnimationPresetDrag& intent, EditContext& edit);
void handle(const intent::BeginTextInterpolationDrag&, EditContext& edit);

} // namespace corvane::editor
