#include "corvane_editor_canvas/overlay/overlay_primitives.hpp"

#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/space_3d/projection_3d.hpp"

#include <algorithm>

namespace corvane::editor_canvas {
namespace {

using namespace document;

constexpr ui::Rgba link_grey{0.52f, 0.54f, 0.58f, 0.84f};
constexpr float outline_width = 1.5f;
constexpr float handle_size = 8, node_size = 9, control_size = 7;

} // namespace

ui::UiRect to_ui(const ScreenRect& rect) { return {rect.min_x, rect.min_y, rect.max_x, rect.max_y}; }
ui::UiVec2 to_ui(Position point) { return {point.x, point.y}; }

void push_line(ui::DrawList& list, const ui::UiRect& clip, ui::Rgba colour, Position from, Position to, float width) {
    ui::push_line_segment(list, clip, colour, to_ui(from), to_ui(to), width);
}

void push_box(ui::DrawList& list, ui::UiRect rect, const ui::UiRect& clip, ui::Rgba fill,
              std::optional<ui::Border> border, std::optional<ui::Shadow> shadow) {
    list.push(ui::ShapePrimitive{
        .shape = ui::shape::Box{}, .rect = rect, .clip = clip, .fill = fill, .border = border, .shadow = shadow});
}

void push_rounded_box(ui::DrawList& list, ui::UiRect rect, const ui::UiRect& clip, float radius, ui::Rgba fill,
                      std::optional<ui::Border> border, std::optional<ui::Shadow> shadow) {
    list.push(ui::ShapePrimitive{.shape = ui::shape::RoundedBox{ui::CornerRadii::all(radius)},
                                 .rect = rect,
                                 .clip = clip,
                                 .fill = fill,
                                 .border = border,
                                 .shadow = shadow});
}

void push_ellipse(ui::DrawList& list, ui::UiRect rect, const ui::UiRect& clip, ui::Rgba fill,
                  std::optional<ui::Border> border) {
    list.push(
        ui::ShapePrimitive{.shape = ui::shape::Ellipse{}, .rect = rect, .clip = clip, .fill = fill, .border = border});
}

void push_text(ui::DrawList& list, std::string text, ui::Rgba colour, float size, float line_height, ui::UiRect rect,
               const ui::UiRect& clip, bool centred) {
    list.push(ui::TextPrimitive{.text = std::move(text),
                                .style = {.family = "ui", .color = colour, .size = size, .line_height = line_height},
                                .rect = rect,
                                .clip = clip,
                                .centred = centred});
}

void push_label_plate(ui::DrawList& list, ui::UiRect rect, const ui::UiRect& clip) {
    push_rounded_box(list, rect, clip, 4, {0.02f, 0.022f, 0.026f, 0.78f}, ui::Border{{1, 1, 1, 0.14f}, 1});
}

ui::UiRect square_around(Position centre, float size) {
    return {centre.x - size / 2, centre.y - size / 2, centre.x + size / 2, centre.y + size / 2};
}

void push_closed_outline(ui::DrawList& list, std::span<const Position> points, const ui::UiRect& clip) {
    for (std::size_t i = 0; i < points.size(); ++i)
        push_line(list, clip, accent, points[i], points[(i + 1) % points.size()], outline_width);
}

void push_link_arrow(ui::DrawList& list, const ScreenRect& from, const ScreenRect& to, const ui::UiRect& clip) {
    // Zoomed out, the gap between two projects side by side closes: the arrow shrinks with it, and once it would be
    // too small to read, it goes, rather than reach back over the frames. The dotted chain frame still shows the link.
    const float gap = to.min_x - from.max_x;
    const float scale = gap >= 0 ? std::min(gap / link_arrow_full_gap, 1.0f) : 1.0f;
    if (gap >= 0 && gap < link_arrow_least_gap) return;
    const float margin = 8 * scale, head_length = 7 * scale, head_half = 5 * scale;
    const Position start{from.max_x + margin, (from.min_y + from.max_y) / 2};
    const Position tip{to.min_x - margin, (to.min_y + to.max_y) / 2};
    push_line(list, clip, link_grey, start, tip, outline_width);
    push_line(list, clip, link_grey, {tip.x - head_length, tip.y - head_half}, tip, outline_width);
    push_line(list, clip, link_grey, {tip.x - head_length, tip.y + head_half}, tip, outline_width);
}

void push_selection_box(ui::DrawList& list, const ScreenRect& rect, const ui::UiRect& clip, bool handles) {
    push_box(list, to_ui(rect), clip, ui::transparent, ui::Border{accent, outline_width},
             ui::Shadow{accent_glow, 0, 0, 3, 0});
    if (!handles) return;
    const float cx = (rect.min_x + rect.max_x) / 2, cy = (rect.min_y + rect.max_y) / 2;
    push_handle_squares(list,
                        {Position{rect.min_x, rect.min_y},
                         {cx, rect.min_y},
                         {rect.max_x, rect.min_y},
                         {rect.max_x, cy},
                         {rect.max_x, rect.max_y},
                         {cx, rect.max_y},
                         {rect.min_x, rect.max_y},
                         {rect.min_x, cy}},
                        clip, false);
}

void push_handle_squares(ui::DrawList& list, const std::array<Position, 8>& points, const ui::UiRect& clip,
                         bool round) {
    for (const Position point : points) {
        if (round)
            push_ellipse(list, square_around(point, handle_size), clip, handle_white, ui::Border{accent, 1});
        else
            push_rounded_box(list, square_around(point, handle_size), clip, 2, handle_white, ui::Border{accent, 1});
    }
}

void push_path_node_handles(ui::DrawList& list, const CanvasState& state, const ui::UiRect& clip,
                            const Transform& world, const std::vector<PathSubpath>& contours, Position frame_origin,
                            Position canvas_centre) {
    const auto to_screen = [&](Position local) {
        const Position placed = transform_local_point(world, local);
        return state.view.to_screen({placed.x + frame_origin.x, placed.y + frame_origin.y}, canvas_centre);
    };
    const auto& selected = state.selected_path_node;
    for (std::size_t c = 0; c < contours.size(); ++c)
        for (std::size_t i = 0; i < contours[c].nodes.size(); ++i) {
            const PathNode& node = contours[c].nodes[i];
            const Position point = to_screen(node.position);
            const bool chosen = selected && selected->contour == c && selected->node == i;
            push_rounded_box(list, square_around(point, node_size), clip, 1.5f, chosen ? accent : handle_white,
                             ui::Border{accent, 1});
            for (const auto& control : {node.in_handle, node.out_handle}) {
                if (!control) continue;
                const Position handle = to_screen(*control);
                push_line(list, clip, control_line_grey, point, handle, 1);
                push_ellipse(list, square_around(handle, control_size), clip, handle_white, ui::Border{accent, 1});
            }
        }
}

Position frame_point_to_screen(const Project& project, Position point, const CanvasView& view, Position canvas_centre) {
    return view.to_screen({point.x + project.frame.min.x, point.y + project.frame.min.y}, canvas_centre);
}

std::vector<Position> entity_outline_points(EntityID id, const Entity& entity, const Project& project,
                                            const CanvasView& view, Position canvas_centre) {
    if (auto outline = project_3d_entity_outline(id, entity, project)) {
        for (Position& point : *outline) point = frame_point_to_screen(project, point, view, canvas_centre);
        return std::move(*outline);
    }
    const Quad quad = entity_screen_quad(id, entity, project, view, canvas_centre);
    return {quad.begin(), quad.end()};
}

void push_projected_polyline(ui::DrawList& list, const Project& project, std::span<const Vector3> points, float width,
                             ui::Rgba colour, const ui::UiRect& clip, Position canvas_centre, const CanvasView& view) {
    // Only neighbours that both project are joined. A loop that passes behind the camera leaves a gap there: its two
    // ends lie near the camera plane, far out on either side, and a segment across the gap is no part of the loop.
    std::vector<std::optional<Position>> shown;
    shown.reserve(points.size());
    for (const Vector3& point : points) {
        const auto projected = project_point_3d(project, point);
        shown.push_back(projected ? std::optional(frame_point_to_screen(project, *projected, view, canvas_centre))
                                  : std::nullopt);
    }
    if (std::ranges::count_if(shown, [](const auto& point) { return point.has_value(); }) < 2) return;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& from = shown[i];
        const auto& to = shown[(i + 1) % shown.size()];
        if (from && to) push_line(list, clip, colour, *from, *to, width);
    }
}

} // namespace corvane::editor_canvas
