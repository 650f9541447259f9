#pragma once

#include "corvane_editor_canvas/canvas_state.hpp"

#include <array>
#include <optional>
#include <span>

// Which transform handle around the selection lies under the pointer, and what the gesture it starts records.
// Handle positions and tolerances are screen points.

namespace corvane::editor_canvas {

inline constexpr float resize_handle_tolerance = 8;
inline constexpr float rotate_handle_tolerance = 7;
inline constexpr float rotate_handle_distance = 16; ///< Outside each corner.

/// The transformable entities and groups of one project among the primary item and the others: each once, without
/// locked ones and without those below another of them. None across projects, for nothing, or for a degenerate
/// parent.
std::optional<SelectionTransformSet> build_selection_transform_set(const document::Scene& scene,
                                                                   const editor_core::SelectionItem& primary,
                                                                   std::span<const editor_core::SelectionItem> others);

/// The nearest handle within reach; ties keep the lower index.
std::optional<ResizeHandle> nearest_resize_handle(const std::array<document::Position, 8>& handles,
                                                  document::Position pointer);

std::optional<SelectionRotate> start_rotate_gesture(const CanvasState& state, const document::Scene& scene,
                                                    const ScreenRect& canvas_rect,
                                                    const editor_core::SelectionItem& primary,
                                                    std::span<const editor_core::SelectionItem> others,
                                                    document::Position pointer);

/// Only the corners of a selection of several items.
std::optional<SelectionScale> start_selection_resize_gesture(const CanvasState& state, const document::Scene& scene,
                                                             const ScreenRect& canvas_rect,
                                                             const editor_core::SelectionItem& primary,
                                                             std::span<const editor_core::SelectionItem> others,
                                                             document::Position pointer);

/// A project's frame, or one 2D entity: shapes, images and fixed-size texts.
std::optional<CanvasGesture> start_item_resize_gesture(const CanvasState& state, const document::Scene& scene,
                                                       const editor_core::SelectionItem& primary,
                                                       document::Position canvas_centre, document::Position pointer);

} // namespace corvane::editor_canvas
