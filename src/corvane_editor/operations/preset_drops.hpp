#pragma once

#include "corvane_editor/dispatch/edit_context.hpp"
#include "corvane_editor_canvas/canvas_view.hpp"

#include <array>
#include <optional>

// Dropping a preset dragged from the presets panel on a layer of the canvas. While the drag lasts the frame outlines
// the layer that would take it; on release it applies the preset there. Drops that find no layer do nothing.

namespace corvane::editor {

struct DropTarget {
    document::ProjectID project;
    document::HierarchyNode node; ///< An entity, or a selected group around the entity under the pointer.
    /// On the canvas: top-left, top-right, bottom-right, bottom-left.
    std::array<document::Position, 4> outline;
    bool operator==(const DropTarget&) const = default;
};

/// The layer under the pointer (window points) that the dragged preset would go to, with its outline; none outside
/// the canvas rectangle, over nothing, or over a layer that cannot take it.
std::optional<DropTarget> preset_drop_target_at(const EditorApplication& app, const document::ProjectMap& projects,
                                                const editor_canvas::ScreenRect& canvas, const PresetDrag& preset,
                                                document::Position pointer);

/// The undo step that puts the dragged preset on the layer at the project's playhead; none when it cannot.
std::optional<history::HistoryCommand> drop_text_interpolation(EditorApplication& app, const PresetDrag& preset,
                                                               document::ProjectID project,
                                                               document::HierarchyNode target);

/// Ends the drag on the pointer's release over the canvas: drops the preset on the layer under the pointer, if any,
/// appending its step to the frame's commands, and forgets the drag either way.
void release_preset_drag(EditorApplication& app, const document::ProjectMap& projects,
                         const editor_canvas::ScreenRect& canvas, document::Position pointer, FrameCommands& commands);

} // namespace corvane::editor
