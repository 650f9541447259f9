#pragma once

#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/values.hpp"

#include <optional>

// The 2D view of the canvas: screen = centre of the canvas rectangle + (world − pan) × zoom. A point of a project is
// stored relative to its frame: world = frame.min + project point.

namespace corvane::editor_canvas {

inline constexpr float min_zoom = 0.001f;
inline constexpr float max_zoom = 5.0f;

/// A rectangle in window points or world units.
struct ScreenRect {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }
    document::Position centre() const { return {(min_x + max_x) / 2, (min_y + max_y) / 2}; }
    bool contains(document::Position point) const {
        return min_x <= point.x && point.x <= max_x && min_y <= point.y && point.y <= max_y;
    }
    bool operator==(const ScreenRect&) const = default;
};

struct CanvasView {
    document::Position pan; ///< The world point shown at the centre of the canvas rectangle.
    float zoom = 1;         ///< Screen points per world unit.
    bool fit_requested = false;
    document::ProjectID fit_project;
    /// The request only brings the project into view: a view that already shows it stays as the user left it.
    bool fit_only_out_of_view = false;

    document::Position to_screen(document::Position world, document::Position canvas_centre) const {
        return {canvas_centre.x + (world.x - pan.x) * zoom, canvas_centre.y + (world.y - pan.y) * zoom};
    }
    document::Position to_world(document::Position screen, document::Position canvas_centre) const {
        return {(screen.x - canvas_centre.x) / zoom + pan.x, (screen.y - canvas_centre.y) / zoom + pan.y};
    }
    bool operator==(const CanvasView&) const = default;
};

/// Frames `content` (world units) inside `target` (screen points) of the canvas `canvas`, `margin` points in from
/// each side, with its centre on the target's centre. Unusable rectangles or margins leave the view as it was.
void fit_view_to_rect(CanvasView& view, const ScreenRect& content, const ScreenRect& canvas, const ScreenRect& target,
                      float margin);

/// Whether the view shows `content` (world units) well in `target` (screen points) of the canvas `canvas`: at least
/// half of it, or enough of it to fill half of the target.
bool view_shows(const CanvasView& view, const ScreenRect& content, const ScreenRect& canvas, const ScreenRect& target);

/// Zooms by `factor` about a screen point, which keeps showing the same world point; the zoom stays in its range.
void zoom_view_about(CanvasView& view, document::Position screen, document::Position canvas_centre, float factor);

} // namespace corvane::editor_canvas
