#include "corvane_editor_canvas/canvas_view.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor_canvas {
namespace {

bool is_finite(const ScreenRect& rect) {
    return std::isfinite(rect.min_x) && std::isfinite(rect.min_y) && std::isfinite(rect.max_x) &&
           std::isfinite(rect.max_y);
}

bool has_area(const ScreenRect& rect) { return rect.width() > 0 && rect.height() > 0; }

/// A view that shows this share of a project, or fills this share of the room with it, shows the project.
constexpr float shown_share = 0.5f;

float area(const ScreenRect& rect) { return std::max(rect.width(), 0.0f) * std::max(rect.height(), 0.0f); }

} // namespace

void fit_view_to_rect(CanvasView& view, const ScreenRect& content, const ScreenRect& canvas, const ScreenRect& target,
                      float margin) {
    if (!is_finite(content) || !is_finite(canvas) || !is_finite(target) || !std::isfinite(margin)) return;
    if (!has_area(content) || !has_area(canvas) || !has_area(target) || margin < 0) return;
    const float zoom = std::clamp(std::min(std::max(target.width() - 2 * margin, 1.0f) / content.width(),
                                           std::max(target.height() - 2 * margin, 1.0f) / content.height()),
                                  min_zoom, max_zoom);
    const document::Position centre = content.centre(), target_centre = target.centre(),
                             canvas_centre = canvas.centre();
    view.zoom = zoom;
    view.pan = {centre.x - (target_centre.x - canvas_centre.x) / zoom,
                centre.y - (target_centre.y - canvas_centre.y) / zoom};
}

bool view_shows(const CanvasView& view, const ScreenRect& content, const ScreenRect& canvas, const ScreenRect& target) {
    const document::Position centre = canvas.centre();
    const document::Position from = view.to_screen({content.min_x, content.min_y}, centre);
    const document::Position to = view.to_screen({content.max_x, content.max_y}, centre);
    const ScreenRect shown{std::max(from.x, target.min_x), std::max(from.y, target.min_y), std::min(to.x, target.max_x),
                           std::min(to.y, target.max_y)};
    const float seen = area(shown);
    return seen > 0 && (seen >= shown_share * area({from.x, from.y, to.x, to.y}) || seen >= shown_share * area(target));
}

void zoom_view_about(CanvasView& view, document::Position screen, document::Position canvas_centre, float factor) {
    const float before = view.zoom;
    const float after = std::clamp(before * factor, min_zoom, max_zoom);
    const float dx = screen.x - canvas_centre.x, dy = screen.y - canvas_centre.y;
    view.pan = {view.pan.x + dx / before - dx / after, view.pan.y + dy / before - dy / after};
    view.zoom = after;
}

} // namespace corvane::editor_canvas
