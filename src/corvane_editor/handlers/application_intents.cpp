#include "corvane_editor/handlers/application_intents.hpp"

#include "corvane_editor/canvas/canvas_interaction.hpp"

namespace corvane::editor {

using editor_core::EditorMode;

void handle(const intent::Undo&, EditContext& edit) { edit.commands.push_back(history::Undo{}); }

void handle(const intent::Redo&, EditContext& edit) { edit.commands.push_back(history::Redo{}); }

void handle(const intent::CommitEdit&, EditContext& edit) { edit.commands.push_back(history::Commit{}); }

void handle(const intent::SetTool& intent, EditContext& edit) { edit.app.settings.tool = intent.tool; }

void handle(const intent::SetSpatialGizmoMode& intent, EditContext& edit) {
    editor_canvas::CanvasState& canvas = edit.app.canvas;
    if (!canvas.spatial_view) return;
    edit.app.settings.tool = editor_core::Tool::Cursor;
    canvas.spatial.gizmo_mode = intent.mode;
}

void handle(const intent::SetSpatialTransformSpace& intent, EditContext& edit) {
    editor_canvas::CanvasState& canvas = edit.app.canvas;
    if (!canvas.spatial_view) return;
    canvas.spatial.local_space = intent.local;
    canvas.text_edit.reset();
}

void handle(const intent::SetSpatialHelpersVisible& intent, EditContext& edit) {
    editor_canvas::CanvasState& canvas = edit.app.canvas;
    if (canvas.spatial_view) canvas.spatial.helpers_visible = intent.visible;
}

void handle(const intent::SetEditorMode& intent, EditContext& edit) {
    EditorApplication& app = edit.app;
    if (intent.mode == app.settings.mode) return;
    if (intent.mode == EditorMode::Animate) {
        finish_canvas_gesture(edit);
        app.settings.tool = editor_core::Tool::Cursor;
    } else {
        clear_playback_clocks(app.playback);
        app.preset_drag.reset();
        app.preset_drag_point.reset();
    }
    if (edit.commands.empty() || !std::holds_alternative<history::Commit>(edit.commands.back()))
        edit.commands.push_back(history::Commit{});
    app.settings.mode = intent.mode;
}

void handle(const intent::ToggleTheme&, EditContext& edit) {
    editor_core::Theme& theme = edit.app.settings.theme;
    theme = theme == editor_core::Theme::Dark ? editor_core::Theme::Light : editor_core::Theme::Dark;
}

void handle(const intent::SetLanguage& intent, EditContext& edit) { edit.app.settings.language = intent.language; }

void handle(const intent::StartWindowDrag&, EditContext& edit) { edit.queue(effect::StartWindowDrag{}); }

void handle(const intent::ShowProjectHub&, EditContext& edit) { show_project_hub(edit.app); }

void handle(const intent::HideProjectHub&, EditContext& edit) { edit.app.hub = {}; }

void handle(const intent::BeginAnimationPresetDrag& intent, EditContext& edit) {
    edit.app.preset_drag = intent.preset;
    edit.app.preset_drag_point.reset();
}

void handle(const intent::BeginTextInterpolationDrag&, EditContext& edit) {
    edit.app.preset_drag = TextInterpolationDrag{};
    edit.app.preset_drag_point.reset();
}

} // namespace corvane::editor
