#include "corvane_base/numeric.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_editor_canvas/overlay/overlay_context.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/space_3d/gizmo_target.hpp"
#include "corvane_editor_canvas/space_3d/projection_3d.hpp"
#include "corvane_editor_canvas/space_3d/vector_3d.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#include <fmt/format.h>

// The helpers that make a project's invisible 3D objects visible: the camera's frustum, its label and point of
// interest, and an icon and outline for every light.

namespace corvane::editor_canvas {
namespace {

using namespace document;

constexpr ui::Rgba frustum_colour{0.82f, 0.84f, 0.89f, 0.82f};
constexpr ui::Rgba sight_colour{1.0f, 138 / 255.0f, 56 / 255.0f, 0.7f};
constexpr ui::Rgba poi_colour{1.0f, 138 / 255.0f, 56 / 255.0f, 1.0f};
constexpr ui::Rgba label_white{1, 1, 1, 1};
constexpr ui::Rgba icon_idle{1.0f, 0.84f, 0.28f, 0.94f}, icon_picked{1.0f, 138 / 255.0f, 56 / 255.0f, 1.0f};
/// Under a light's helper on a frame, which may be as light as the light is: a faint dark edge.
constexpr ui::Rgba helper_edge{0, 0, 0, 0.28f};
constexpr int circle_samples = 48;
constexpr float light_label_size = 10, light_label_room = 240, light_label_inset = 5;
constexpr float light_label_width_per_size = 0.45f;
/// The camera's label: its plate is the size of the badge on the 3D view's inset.
constexpr float camera_label_size = 10, camera_plate_width = 62, camera_plate_height = 20;
constexpr float poi_label_size = 9;

/// A ring whose plane the line of sight meets at a smaller cosine than this is seen all but edge-on, as a line.
constexpr float edge_on_cosine = 0.2f;

struct Scene3dPainter {
    OverlayContext& context;
    const Project& project;
    bool flat; ///< The 2D canvas, where the project's own camera shows the scene; else the 3D view.
    /// Lines are drawn as the dark edge laid under them, wider than they are.
    bool edging = false;

    std::optional<Position> screen(Vector3 point) const {
        return project_3d_to_screen(project, point, context.state.view, context.centre);
    }
    void line(Position a, Position b, float width, ui::Rgba colour) {
        push_line(context.list(), context.clip, edging ? helper_edge : colour, a, b, edging ? width + 2 : width);
    }
    void polyline(const std::vector<Vector3>& points, float width, ui::Rgba colour) {
        push_projected_polyline(context.list(), project, points, edging ? width + 2 : width,
                                edging ? helper_edge : colour, context.clip, context.centre, context.state.view);
    }
    /// The plate, and the text in its middle. The plate's width is at most estimated, so the text is laid out in
    /// a band wider than it: a text that outgrows the plate spills over both its ends alike rather than being cut.
    void plated_text(std::string value, float size, float line_height, ui::UiRect plate) {
        push_label_plate(context.list(), plate, context.clip);
        const float x = (plate.x0 + plate.x1) / 2, y = (plate.y0 + plate.y1) / 2;
        const float half = std::max(plate.x1 - plate.x0, light_label_room) / 2;
        push_text(context.list(), std::move(value), label_white, size, line_height,
                  {x - half, y - line_height / 2, x + half, y + line_height / 2}, context.clip, true);
    }
};

/// Whether the camera sees the ring as a ring: wholly in front of it, and turned towards it. A ring of a wide range
/// seen edge-on projects to a line across the whole canvas, and one that reaches past the camera runs off to the
/// canvas's edges.
bool ring_reads_as_ring(const Project& project, Vector3 centre, Vector3 normal, const std::vector<Vector3>& ring) {
    const Vector3 sight = centre - project.camera_3d.position;
    const float distance = length(sight);
    if (!usable_length(distance) || std::abs(dot(sight / distance, normal)) < edge_on_cosine) return false;
    return std::ranges::all_of(ring, [&](Vector3 point) { return project_point_3d(project, point).has_value(); });
}

std::vector<Vector3> circle(Vector3 centre, Vector3 a, Vector3 b, float radius) {
    std::vector<Vector3> points;
    for (int k = 0; k < circle_samples; ++k) {
        const float theta = static_cast<float>(k) / circle_samples * 2 * std::numbers::pi_v<float>;
        points.push_back(centre + (a * std::cos(theta) + b * std::sin(theta)) * radius);
    }
    return points;
}

/// The frustum and line of sight of the scene's camera; where its label belongs, when the camera is on screen.
std::optional<Position> draw_camera_frustum(Scene3dPainter& paint, const Camera3d& camera) {
    const Vector3 p = camera.position, t = camera.target;
    const auto at = paint.screen(p);
    if (!at) return std::nullopt;
    const float distance = length(t - p);
    if (usable_length(distance)) {
        const Vector3 f = (t - p) / distance;
        const Vector3 r = normalised_or(cross(f, {0, 1, 0}), {1, 0, 0});
        const Vector3 d = normalised_or(cross(r, f), {0, 1, 0});
        const float w = paint.project.frame.max.x - paint.project.frame.min.x;
        const float h = paint.project.frame.max.y - paint.project.frame.min.y;
        const float s = std::max({w, h, 1.0f});
        const float depth = std::clamp(distance * 0.35f, s * 0.12f, s);
        const float hh = depth * std::tan(to_radians(camera.field_of_view_degrees) * 0.5f);
        const float hw = (w / std::max(h, 1.0f)) * hh;
        const Vector3 c = p + f * depth;
        const Vector3 corners[4]{c - r * hw - d * hh, c + r * hw - d * hh, c + r * hw + d * hh, c - r * hw + d * hh};
        std::array<Position, 4> shown;
        bool all = true;
        for (int i = 0; i < 4; ++i) {
            const auto q = paint.screen(corners[i]);
            if (!q) {
                all = false;
                break;
            }
            shown[i] = *q;
        }
        if (all) {
            for (const Position corner : shown) paint.line(*at, corner, 1.25f, frustum_colour);
            for (int i = 0; i < 4; ++i) paint.line(shown[i], shown[(i + 1) % 4], 1.25f, frustum_colour);
            if (const auto target = paint.screen(t)) paint.line(*at, *target, 1, sight_colour);
        }
    }
    return at;
}

void draw_point_of_interest(Scene3dPainter& paint, const Camera3d& camera) {
    const auto at = paint.screen(camera.target);
    if (!at) return;
    paint.line({at->x - 8, at->y}, {at->x + 8, at->y}, 1.5f, poi_colour);
    paint.line({at->x, at->y - 8}, {at->x, at->y + 8}, 1.5f, poi_colour);
    // Right of the cross, clear of its arm and of the rays of a light's icon there, where new lights are put.
    paint.plated_text("POI", poi_label_size, 14, {at->x + 15, at->y - 8, at->x + 41, at->y + 8});
}

/// X and Y across a direction, as the spot and area helpers lay them out.
std::pair<Vector3, Vector3> across(Vector3 n) {
    const Vector3 u = std::abs(n.y) < 0.95f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    const Vector3 x = normalised_or(cross(n, u), {1, 0, 0});
    return {x, normalised_or(cross(x, n), {0, 1, 0})};
}

void draw_light_helper(Scene3dPainter& paint, const Light3d& light, bool picked) {
    const float intensity_alpha = std::clamp(std::log(std::max(light.intensity, 0.0f) + 1) / 9.210441f, 0.22f, 1.0f);
    const ui::Rgba colour{light.color.r, light.color.g, light.color.b, picked ? 0.9f : intensity_alpha * 0.35f + 0.3f};
    const Vector3 p = light.position;
    const float direction_length = length(light.direction);
    const bool has_direction = usable_length(direction_length);
    const Vector3 n = has_direction ? light.direction / direction_length : Vector3{0, 0, -1};
    const float range = std::max(light.range, 0.0f);
    switch (light.kind) {
    case LightKind3d::Ambient: return;
    case LightKind3d::Point: {
        if (!usable_length(range)) return;
        const float width = picked ? 1.5f : 1;
        // In the 3D view the three rings sketch the sphere of the range from any side. The 2D canvas looks at the
        // frame through the project's camera, which sees two of them edge-on: there only rings that read as rings
        // are drawn, which for a camera facing the frame is the one in the frame's plane.
        constexpr std::array<std::array<Vector3, 3>, 3> planes{{
            {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}},
            {Vector3{1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 1, 0}},
            {Vector3{0, 1, 0}, Vector3{0, 0, 1}, Vector3{1, 0, 0}},
        }};
        for (const auto& [a, b, normal] : planes) {
            const std::vector<Vector3> ring = circle(p, a, b, range);
            if (!paint.flat || ring_reads_as_ring(paint.project, p, normal, ring)) paint.polyline(ring, width, colour);
        }
        return;
    }
    case LightKind3d::Spot: {
        if (!has_direction || !usable_length(range)) return;
        const float width = picked ? 1.6f : 1;
        const auto [x, y] = across(n);
        const Vector3 base = p + n * range;
        const auto radius = [&](float degrees) { return range * std::tan(to_radians(std::min(degrees, 89.0f))); };
        const std::vector<Vector3> outer = circle(base, x, y, radius(light.outer_angle_degrees));
        paint.polyline(outer, width, colour);
        paint.polyline(circle(base, x, y, radius(light.inner_angle_degrees)), 0.8f,
                       {colour.r, colour.g, colour.b, colour.a * 0.55f});
        const auto from = paint.screen(p);
        for (const int k : {0, 12, 24, 36})
            if (const auto to = paint.screen(outer[k]); from && to) paint.line(*from, *to, width, colour);
        return;
    }
    case LightKind3d::Area: {
        if (!has_direction) return;
        const float width = picked ? 1.8f : 1.1f;
        const auto [x, y] = across(n);
        const float hw = light.area_width / 2, hh = light.area_height / 2;
        paint.polyline({p - x * hw - y * hh, p + x * hw - y * hh, p + x * hw + y * hh, p - x * hw + y * hh}, width,
                       colour);
        const auto from = paint.screen(p);
        const auto to =
            paint.screen(p + n * std::min(light.range, std::max(light.area_width, light.area_height) * 0.5f));
        if (from && to) paint.line(*from, *to, width, colour);
        return;
    }
    case LightKind3d::Directional: {
        if (!has_direction) return;
        const float width = picked ? 2 : 1.25f;
        const float w = paint.project.frame.max.x - paint.project.frame.min.x;
        const float h = paint.project.frame.max.y - paint.project.frame.min.y;
        const auto from = paint.screen(p);
        const auto to = paint.screen(p + n * (std::max({w, h, 1.0f}) * 0.28f));
        if (!from || !to) return;
        paint.line(*from, *to, width, colour);
        paint.line({to->x - 6, to->y}, {to->x + 6, to->y}, 1.5f, colour);
        paint.line({to->x, to->y - 6}, {to->x, to->y + 6}, 1.5f, colour);
        return;
    }
    }
}

std::string light_label(const Light3d& light) {
    switch (light.kind) {
    case LightKind3d::Ambient: return fmt::format("{} · I {:.2f}", light.name, light.intensity);
    case LightKind3d::Directional: return fmt::format("{} · Intensity {:.0f}", light.name, light.intensity);
    case LightKind3d::Point:
    case LightKind3d::Spot:
        return fmt::format("{} · Range {:.0f} · Intensity {:.0f}", light.name, light.range, light.intensity);
    case LightKind3d::Area:
        return fmt::format("{} · {:.0f}×{:.0f} · Intensity {:.0f}", light.name, light.area_width, light.area_height,
                           light.intensity);
    }
    return light.name;
}

/// Whether a segment, widened by `pad` on every side, crosses a rectangle. Clips the segment to the grown rectangle,
/// one slab at a time.
bool segment_meets_rect(Position a, Position b, float pad, const ui::UiRect& r) {
    float t0 = 0, t1 = 1;
    const auto slab = [&](float from, float delta, float low, float high) {
        if (std::abs(delta) < degenerate_length) return from >= low && from <= high;
        float near = (low - from) / delta, far = (high - from) / delta;
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near), t1 = std::min(t1, far);
        return t0 <= t1;
    };
    return slab(a.x, b.x - a.x, r.x0 - pad, r.x1 + pad) && slab(a.y, b.y - a.y, r.y0 - pad, r.y1 + pad);
}

/// How many strokes of the gizmo run through a label's box.
int gizmo_strokes_in(const GizmoGeometry& gizmo, editor_core::SpatialGizmoMode mode, const ui::UiRect& box) {
    int strokes = 0;
    if (mode == editor_core::SpatialGizmoMode::Rotate) {
        for (const auto& ring : gizmo.rings)
            for (std::size_t k = 0; k + 1 < ring.size(); ++k)
                strokes += segment_meets_rect(ring[k], ring[k + 1], 1, box);
        return strokes;
    }
    for (const GizmoAxis& axis : gizmo.axes) {
        strokes += segment_meets_rect(axis.start, axis.end, 1.25f, box);
        strokes += segment_meets_rect(axis.end, axis.end, 5, box); // its end marker
    }
    return strokes;
}

/// The first of the places that the gizmo leaves free, or failing one, the one it crosses least.
ui::UiRect clearest_place(std::span<const ui::UiRect> places, const std::optional<GizmoGeometry>& gizmo,
                          editor_core::SpatialGizmoMode mode) {
    if (!gizmo) return places.front();
    const ui::UiRect* best = &places.front();
    int fewest = std::numeric_limits<int>::max();
    for (const ui::UiRect& place : places) {
        const int strokes = gizmo_strokes_in(*gizmo, mode, place);
        if (strokes < fewest) best = &place, fewest = strokes;
        if (strokes == 0) break;
    }
    return *best;
}

/// Plates of a size around a marker, clear of its icon: right of it, below and above on its right, then on its left
/// below, above and level with it.
std::array<ui::UiRect, 6> places_around(Position at, float width, float height) {
    constexpr float gap = 14;
    const auto plate = [&](float x, float y) { return ui::UiRect{x, y, x + width, y + height}; };
    const float below = at.y + gap - 2, above = at.y - gap - height + 2, left = at.x - gap - width;
    return {plate(at.x + gap, at.y - height / 2),
            plate(at.x + gap, below),
            plate(at.x + gap, above),
            plate(left, below),
            plate(left, above),
            plate(left, at.y - height / 2)};
}

/// The selected light's label sits right of its icon, unless the light's gizmo runs there: then in the first place
/// around the icon that the gizmo leaves free. The plate of the label, whose text is not measured here: its width
/// is estimated from its characters, a little generously for the figures and capitals that such labels are rich in.
ui::UiRect light_label_plate(Position at, std::string_view text, const std::optional<GizmoGeometry>& gizmo,
                             editor_core::SpatialGizmoMode mode) {
    const float width =
        std::min(static_cast<float>(utf8::character_count(text)) * light_label_size * light_label_width_per_size,
                 light_label_room) +
        2 * light_label_inset;
    return clearest_place(places_around(at, width, 18), gizmo, mode);
}

/// The plate of the camera's label above its marker, a little to the left (`left`) or on the right.
ui::UiRect above_camera(Position at, bool left) {
    const float x = left ? at.x - 33 : at.x + 6, y = at.y - 29;
    return {x, y, x + camera_plate_width, y + camera_plate_height};
}

/// In the 3D view the camera's label sits above its marker, a little to the left; where the camera's gizmo runs
/// there, above on the right or in the first place around the marker that the gizmo leaves free.
ui::UiRect camera_label_plate(Position at, const std::optional<GizmoGeometry>& gizmo,
                              editor_core::SpatialGizmoMode mode) {
    std::array<ui::UiRect, 8> places;
    places[0] = above_camera(at, true);
    places[1] = above_camera(at, false);
    std::ranges::copy(places_around(at, camera_plate_width, camera_plate_height), places.begin() + 2);
    return clearest_place(places, gizmo, mode);
}

} // namespace

void draw_3d_overlay(OverlayContext& context, ProjectID id, const Project& project) {
    const CanvasState& state = context.state;
    const bool in_spatial = state.spatial_view && state.spatial_view->project == id;
    Scene3dPainter paint{context, project, !in_spatial};
    const ScreenRect frame = project_screen_rect(project, state.view, context.centre);
    const Camera3d& camera = marker_camera(state, id, project);
    const bool camera_picked = state.selected_marker == SelectedMarker{id, SpatialCameraMarker{}};
    if (in_spatial) {
        if (state.spatial.helpers_visible || camera_picked) {
            if (const auto anchor = draw_camera_frustum(paint, camera))
                paint.plated_text(
                    "CAMERA", camera_label_size, 16,
                    camera_label_plate(*anchor, drawn_project_gizmo(context, id, project), state.spatial.gizmo_mode));
            draw_point_of_interest(paint, camera);
        }
    } else {
        // Above the camera widget on its right, clear of its axes, and there whether the widget is drawn or not.
        paint.plated_text("CAMERA", camera_label_size, 16, above_camera(camera_widget_position(frame), false));
        draw_point_of_interest(paint, camera);
    }
    for (std::size_t index = 0; index < project.lights_3d.size(); ++index) {
        const auto& [light_id, light] = project.lights_3d.entry_at(index);
        const bool picked = state.selected_marker == SelectedMarker{id, light_id};
        if (in_spatial && !picked && !state.spatial.helpers_visible) continue;
        const Position at = light_marker_position(project, light, index, frame, state.view, context.centre);
        if (paint.flat) {
            // The lights' colours are often white and so are frames: the helper is laid on a dark edge drawn first,
            // whole, so that no edge covers the helper where two of its strokes meet.
            paint.edging = true;
            draw_light_helper(paint, light, picked);
            paint.edging = false;
        }
        draw_light_helper(paint, light, picked);
        const float radius = picked ? 7 : 6;
        push_ellipse(context.list(), square_around(at, 2 * radius), context.clip, picked ? icon_picked : icon_idle,
                     ui::Border{{0, 0, 0, 0.75f}, 1});
        const ui::Rgba ray = picked ? icon_picked : icon_idle;
        paint.line({at.x + 9, at.y}, {at.x + 13, at.y}, 1.5f, ray);
        paint.line({at.x - 9, at.y}, {at.x - 13, at.y}, 1.5f, ray);
        paint.line({at.x, at.y + 9}, {at.x, at.y + 13}, 1.5f, ray);
        paint.line({at.x, at.y - 9}, {at.x, at.y - 13}, 1.5f, ray);
        if (picked) {
            std::string label = light_label(light);
            const ui::UiRect plate =
                light_label_plate(at, label, drawn_light_gizmo(context, id, project), state.spatial.gizmo_mode);
            paint.plated_text(std::move(label), light_label_size, 16, plate);
        }
    }
}

} // namespace corvane::editor_canvas
