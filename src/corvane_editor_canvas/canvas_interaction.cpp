#include "corvane_editor_canvas/canvas_interaction.hpp"

#include <utility>

namespace corvane::editor_canvas {

CanvasChanges finish_canvas_interaction(CanvasState& state) {
    CanvasChanges changes;
    if (auto text_edit = std::exchange(state.text_edit, std::nullopt);
        text_edit && text_edit->text != text_edit->original) {
        document::TextEntity text = std::move(text_edit->record);
        text.content = std::move(text_edit->text);
        changes.text_commit = TextCommit{text_edit->project, text_edit->entity, std::move(text)};
    }
    if (auto gesture = std::exchange(state.gesture, std::nullopt)) changes.commit = gesture_needs_commit(*gesture);
    state.snap_guides.reset();
    state.reorder_snapshot.reset();
    state.last_press.target.reset();
    state.entered_groups.reset();
    state.pen_path.reset();
    state.path_node_edit.reset();
    if (state.selected_path_node) state.selected_path_node->part = PathNodePart::None;
    state.pen_click.reset();
    return changes;
}

} // namespace corvane::editor_canvas
