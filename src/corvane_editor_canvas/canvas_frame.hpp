#pragma once

#include "corvane_editor_canvas/canvas_changes.hpp"
#include "corvane_editor_canvas/canvas_input.hpp"
#include "corvane_editor_canvas/canvas_state.hpp"
#include "corvane_editor_canvas/picking/entity_hit_test.hpp"
#include "corvane_ui/paint/draw_list.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::editor_canvas {

/// The UI cursor a frame asks for.
enum class CanvasCursor : std::uint8_t {
    Default,
    ResizeHorizontal,
    ResizeVertical,
    ResizeNwse,
    ResizeNesw,
    Unset,
};

/// A project the viewport renderer draws, where it lies on screen and, in the 3D view, through which camera.
struct CanvasProjectView {
    std::optional<document::Camera3d> camera; ///< None: the project's own camera and settings.
    document::ProjectID project;
    Uuid view_key; ///< Keys the renderer's caches: the project's id, or the 3D view's own for its inset.
    ScreenRect rect;
    ScreenRect clip;
    std::uint64_t camera_generation = 0;
    bool spatial_main_view = false;
};

/// The text shown for the entity being edited in place, keyed by the edit counter for the renderer's caches.
struct TextOverride {
    document::ProjectID project;
    document::EntityID entity;
    document::TextEntity text;
    std::uint64_t edit_counter = 0;
};

/// The tooltip of the canvas button under the pointer, for the window to show once the pointer has rested there.
struct CanvasTooltip {
    std::string text;
    ScreenRect button;
    double rested_seconds = 0;
};

struct CanvasFrameOutput {
    ui::DrawList background;
    std::vector<CanvasProjectView> project_views;
    ui::DrawList overlay;
    CanvasChanges changes;
    std::optional<TextOverride> text_override;
    std::optional<ScreenRect> ime_area;
    bool animating = false;
    CanvasCursor cursor = CanvasCursor::Default;
    std::optional<EntityHit> hovered; ///< The entity under the pointer, for the overlay's hover feedback.
    std::optional<CanvasTooltip> tooltip;
};

/// One frame of the canvas: handles this frame's input, then says what to draw and what was decided.
CanvasFrameOutput canvas_frame(CanvasState& state, const CanvasInput& input);

/// The cursor of a resize handle: diagonal at the corners, straight at the edge midpoints.
CanvasCursor resize_cursor(ResizeHandle handle);

} // namespace corvane::editor_canvas
