#pragma once

#include "corvane_editor_canvas/canvas_changes.hpp"
#include "corvane_editor_canvas/canvas_input.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"

#include <optional>

namespace corvane::editor_canvas {

inline constexpr float resize_minimum = 12;         ///< Screen points a resized side keeps.
inline constexpr float project_resize_minimum = 24; ///< Screen points a resized frame keeps.
inline constexpr float composition_move_threshold = 3;

/// Recomputes the active gesture's result for the pointer (window points) from what it recorded at the press.
/// Writes the result to `changes`, or to the state for view and pen gestures. A gesture whose target is blocked or
/// locked is cancelled with a commit of what it already produced.
void transform_handles(CanvasState& state, const CanvasInput& input, CanvasChanges& changes,
                       document::Position pointer);

/// The local position that puts a node at `world` under `parent`; none when the parent is degenerate.
std::optional<document::Position> world_to_parent_space(const document::Transform& parent, document::Position world);

/// R(−rotation)·(point − position) divided by the effective scale; none when a scale is 0.
std::optional<document::Position> project_point_to_entity_local(const document::Transform& transform,
                                                                document::Position point);

} // namespace corvane::editor_canvas
