#pragma once

#include "corvane_editor_canvas/canvas_frame.hpp"

#include <optional>

// Everything the canvas draws over the projects' content: frames and their buttons, links, marks, selection and
// hover feedback, path nodes, the pen path, snap guides, the text caret, and in 3D the scene helpers and gizmos.
// A pure function of the scene and the canvas state; it keeps nothing.

namespace corvane::editor_canvas {

/// What `draw_canvas` hands the overlay each frame.
struct CanvasOverlayInputs {
    std::vector<editor_core::SelectionItem> selection;
    editor_core::SelectionItem primary;
    editor_core::Tool tool = editor_core::Tool::Cursor;
    std::optional<EntityHit> hover;
    bool dark_theme = true;
    bool primary_editable = false; ///< Whether the primary item gets its handles.
};

/// Fills `project_views` and `overlay` of the output, and in the 3D view adds under the content to `background`.
void draw_canvas_overlay(const CanvasState& state, const CanvasInput& input, const document::Scene& scene,
                         const CanvasOverlayInputs& inputs, CanvasFrameOutput& output);

/// The primary item first, then the rest of the selection, each once and none left out but empty items.
std::vector<editor_core::SelectionItem> emphasised_items(const editor_core::SelectionItem& primary,
                                                         const std::vector<editor_core::SelectionItem>& selection);

} // namespace corvane::editor_canvas
